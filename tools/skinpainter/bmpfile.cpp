#include "bmpfile.h"

#include <QtEndian>

namespace skinpainter {

namespace {

void Put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

} // namespace

QByteArray EncodeBmp24(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const int rowBytes = (w * 3 + 3) & ~3; // rows are padded to whole 32-bit words
    const quint32 pixelBytes = quint32(rowBytes) * quint32(h);
    constexpr quint32 kHeaderBytes = 14 + 40;

    QByteArray out;
    out.reserve(int(kHeaderBytes + pixelBytes));
    out.append("BM", 2);
    Put32(out, kHeaderBytes + pixelBytes); // file size
    Put32(out, 0);                         // reserved
    Put32(out, kHeaderBytes);              // offset of the pixels
    Put32(out, 40);                        // info header size
    Put32(out, quint32(w));
    Put32(out, quint32(h)); // positive: bottom-up rows
    Put16(out, 1);          // planes
    Put16(out, 24);         // bits per pixel
    Put32(out, 0);          // no compression
    Put32(out, pixelBytes);
    Put32(out, 2835); // 72 dots per inch, in dots per metre
    Put32(out, 2835);
    Put32(out, 0); // colours used
    Put32(out, 0); // important colours

    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        for (int pad = w * 3; pad < rowBytes; ++pad)
            out.append('\0');
    }
    return out;
}

} // namespace skinpainter
