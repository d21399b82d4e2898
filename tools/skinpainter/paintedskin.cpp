#include "paintedskin.h"

#include "catalogue/skincatalogue.h"
#include "skinparts.h"

namespace skinpainter {

namespace {

QImage PaintElement(SkinImage element, Look look) {
    switch (element) {
    case SkinImage::Button:
        return PaintButton(look);
    case SkinImage::CheckBox:
        return PaintCheckBox(look);
    case SkinImage::RadioButton:
        return PaintRadioButton(look);
    case SkinImage::TitleBarButton:
        return PaintTitleButtons(look);
    case SkinImage::TitleBarLeft:
        return PaintTitleLeft(look);
    case SkinImage::TitleBarClient:
        return PaintTitleClient(look);
    case SkinImage::TitleBarRight:
        return PaintTitleRight(look);
    case SkinImage::ProgressBar:
        return PaintProgressBar(look);
    case SkinImage::TrackBarBar:
        return PaintTrackBarBar(look);
    case SkinImage::TrackBarSlider:
        return PaintTrackBarSlider(look, false);
    case SkinImage::TrackBarSliderV:
        return PaintTrackBarSlider(look, true);
    case SkinImage::ScrollBarButton:
        return PaintScrollBarButton(look);
    case SkinImage::ScrollBarSlider:
        return PaintScrollBarThumb(look);
    case SkinImage::CheckListBox:
        return PaintCheckList(look);
    case SkinImage::ScrollButton:
        // DeepBlue paints the one shared by DeepBlue, Protein and BlueGlass.
        return PaintScrollButton(look);
    case SkinImage::TabControlTab:
        return PaintTab(look);
    case SkinImage::TabControlBar:
        return PaintTabLine(look);
    case SkinImage::SideChannelHandle:
        return PaintSideChannelHandle(look);
    case SkinImage::SideChannelBar:
        return PaintSideChannelBar(look);
    }
    return {};
}

QImage PaintPicture(SkinPicture picture) {
    switch (picture) {
    case SkinPicture::MacOSComboBoxButton:
        return PaintComboBoxButton(Look::MacOS);
    case SkinPicture::WinXPComboBoxButton:
        return PaintComboBoxButton(Look::WinXP);
    case SkinPicture::MacOSFormBackground:
        return PaintFormBackground(Look::MacOS);
    case SkinPicture::ProteinFormBackground:
        return PaintFormBackground(Look::Protein);
    case SkinPicture::MacOSMenuBar:
        return PaintMacMenuBar();
    case SkinPicture::MacOSMenuSelect:
        return PaintMacMenuSelect();
    case SkinPicture::MenuChecked:
        return PaintMenuChecked();
    case SkinPicture::MessageIcons:
        return PaintMessageIcons();
    case SkinPicture::MainIcon:
        return PaintMainIcon();
    }
    return {};
}

} // namespace

QString SkinBitmapFileName(const QString& name, int scale) {
    return scale == 1 ? name + QStringLiteral(".bmp")
                      : QStringLiteral("%1@%2x.bmp").arg(name).arg(scale);
}

std::vector<SkinBitmap> PaintSkinBitmaps(int scale, QString* error) {
    const PaintScale paintScale(scale);
    std::vector<SkinBitmap> out;
    for (const SkinResource& resource : SkinResources()) {
        QImage image;
        if (resource.picture >= 0) {
            image = PaintPicture(static_cast<SkinPicture>(resource.picture));
        } else {
            // The look is the one whose prefix the name carries; the shared scroll button
            // is DeepBlue's.
            Look look = Look::DeepBlue;
            for (Look candidate : kLooks) {
                if (resource.name.startsWith(LookPrefix(candidate) + QLatin1Char('_')))
                    look = candidate;
            }
            image = PaintElement(static_cast<SkinImage>(resource.element), look);
        }
        if (image.size() != resource.size * scale) {
            if (error) {
                *error = QStringLiteral("%1 is painted %2 x %3 at %4x, the catalogue says %5 x %6")
                             .arg(resource.name)
                             .arg(image.width())
                             .arg(image.height())
                             .arg(scale)
                             .arg(resource.size.width())
                             .arg(resource.size.height());
            }
            return {};
        }
        out.push_back({resource.name, std::move(image)});
    }
    return out;
}

QImage PreviewImage(const QImage& bitmap, int scale) {
    const QImage src = bitmap.convertToFormat(QImage::Format_RGB32);
    QImage out(src.width() * scale, src.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            QRgb c = src.pixel(x / scale, y / scale);
            if (c == kKeyColour)
                c = ((x / 4 + y / 4) % 2) ? qRgb(200, 200, 200) : qRgb(150, 150, 150);
            out.setPixel(x, y, c);
        }
    }
    return out;
}

} // namespace skinpainter
