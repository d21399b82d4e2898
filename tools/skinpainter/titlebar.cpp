// Caption bars and their window buttons.

#include <algorithm>
#include <utility>

#include "skinparts.h"

namespace skinpainter {

namespace {

// Rows of a vertical gradient given by (row, colour) stops in increasing row order.
std::vector<QColor> GradientRows(int height, const std::vector<std::pair<int, QColor>>& stops) {
    std::vector<QColor> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        auto next =
            std::find_if(stops.begin(), stops.end(), [y](const auto& s) { return s.first >= y; });
        if (next == stops.end()) {
            rows[size_t(y)] = stops.back().second;
        } else if (next == stops.begin() || next->first == y) {
            rows[size_t(y)] = next->second;
        } else {
            const auto prev = next - 1;
            const qreal t = qreal(y - prev->first) / qreal(next->first - prev->first);
            rows[size_t(y)] = Mix(prev->second, next->second, t);
        }
    }
    return rows;
}

struct SectionWidths {
    int left, client, right;
};

SectionWidths SectionWidths(Look look) {
    switch (look) {
    case Look::MacOS:
        return {48, 49, 48};
    case Look::WinXP:
        return {30, 10, 30};
    default:
        return {40, 10, 40};
    }
}

// Side of one frame of the window button strip, and the row of the bar it sits on.
int ButtonSize(Look look) {
    switch (look) {
    case Look::MacOS:
        return 17;
    case Look::WinXP:
        return 21;
    default:
        return 19;
    }
}

int ButtonTop(Look look) {
    switch (look) {
    case Look::MacOS:
        return 4;
    case Look::WinXP:
        return 5;
    case Look::BlueGlass:
        return 6;
    default:
        return 2;
    }
}

// Buttons of these looks are drawn with their bottom-left colour left out; the others are
// copied whole, so they carry the caption colours behind them.
bool ButtonsKeyed(Look look) {
    return look == Look::Protein || look == Look::BlueGlass;
}

enum class State { Normal, Hover, Pressed };

struct ButtonLook {
    Gel gel;
    QColor glyph;
};

ButtonLook ButtonLookOf(Look look, State state, bool close) {
    switch (look) {
    case Look::MacOS:
        if (state == State::Normal)
            return {{Rgb(252, 252, 252), Rgb(198, 198, 198), Rgb(128, 128, 128), 0.7, 0.5, {}},
                    Rgb(80, 80, 80)};
        if (close)
            return state == State::Hover
                       ? ButtonLook{{Rgb(255, 170, 160),
                                     Rgb(214, 62, 50),
                                     Rgb(150, 40, 35),
                                     0.6,
                                     0.5,
                                     {}},
                                    Rgb(255, 255, 255)}
                       : ButtonLook{
                             {Rgb(200, 80, 70), Rgb(150, 32, 28), Rgb(110, 25, 20), 0.3, 0.5, {}},
                             Rgb(240, 240, 240)};
        return state == State::Hover
                   ? ButtonLook{{Rgb(178, 214, 250),
                                 Rgb(52, 124, 212),
                                 Rgb(36, 86, 166),
                                 0.6,
                                 0.5,
                                 {}},
                                Rgb(255, 255, 255)}
                   : ButtonLook{
                         {Rgb(84, 142, 214), Rgb(30, 82, 164), Rgb(24, 58, 124), 0.3, 0.5, {}},
                         Rgb(240, 240, 240)};
    case Look::WinXP: {
        const QColor rim(240, 244, 255);
        if (close) {
            if (state == State::Normal)
                return {{Rgb(238, 140, 104), Rgb(204, 70, 38), rim, 0.45, 0.45, {}},
                        Rgb(255, 255, 255)};
            if (state == State::Hover)
                return {{Rgb(252, 172, 136), Rgb(228, 92, 56), rim, 0.55, 0.45, {}},
                        Rgb(255, 255, 255)};
            return {{Rgb(168, 52, 28), Rgb(214, 96, 62), Rgb(220, 200, 190), 0.15, 0.45, {}},
                    Rgb(255, 255, 255)};
        }
        if (state == State::Normal)
            return {{Rgb(96, 152, 255), Rgb(24, 84, 226), rim, 0.45, 0.45, {}}, Rgb(255, 255, 255)};
        if (state == State::Hover)
            return {{Rgb(134, 188, 255), Rgb(48, 118, 246), rim, 0.55, 0.45, {}},
                    Rgb(255, 255, 255)};
        return {{Rgb(18, 66, 196), Rgb(62, 122, 240), Rgb(200, 214, 245), 0.15, 0.45, {}},
                Rgb(255, 255, 255)};
    }
    case Look::DeepBlue:
        if (state == State::Normal)
            return {{Rgb(76, 94, 168), Rgb(30, 42, 104), Rgb(118, 136, 204), 0.25, 0.5, {}},
                    Rgb(232, 238, 255)};
        if (close && state == State::Hover)
            return {{Rgb(206, 96, 102), Rgb(142, 36, 46), Rgb(232, 164, 168), 0.3, 0.5, {}},
                    Rgb(255, 255, 255)};
        if (close)
            return {{Rgb(96, 20, 28), Rgb(150, 48, 56), Rgb(200, 130, 136), 0.1, 0.5, {}},
                    Rgb(255, 255, 255)};
        if (state == State::Hover)
            return {{Rgb(108, 130, 212), Rgb(50, 70, 156), Rgb(172, 188, 242), 0.3, 0.5, {}},
                    Rgb(255, 255, 255)};
        return {{Rgb(18, 26, 68), Rgb(44, 58, 126), Rgb(100, 116, 182), 0.1, 0.5, {}},
                Rgb(220, 228, 255)};
    case Look::Protein:
        if (state == State::Normal)
            return {{Rgb(255, 255, 255), Rgb(212, 215, 236), Rgb(28, 30, 120), 0.5, 0.5, {}},
                    Rgb(45, 48, 150)};
        if (close && state == State::Hover)
            return {{Rgb(255, 255, 255), Rgb(250, 186, 186), Rgb(150, 30, 30), 0.5, 0.5, {}},
                    Rgb(176, 28, 28)};
        if (close)
            return {{Rgb(236, 150, 150), Rgb(252, 214, 214), Rgb(130, 20, 20), 0.2, 0.5, {}},
                    Rgb(150, 20, 20)};
        // Lit from within under the pointer: a deeper blue body with a white glyph, so that
        // the hover stands apart from the pale normal face at a glance.
        if (state == State::Hover)
            return {{Rgb(214, 222, 255), Rgb(112, 128, 246), Rgb(24, 26, 110), 0.5, 0.5, {}},
                    Rgb(255, 255, 255)};
        return {{Rgb(164, 170, 236), Rgb(222, 226, 252), Rgb(20, 22, 100), 0.2, 0.5, {}},
                Rgb(28, 30, 140)};
    case Look::BlueGlass:
        if (close) {
            if (state == State::Normal)
                return {{Rgb(255, 200, 192), Rgb(214, 70, 60), Rgb(120, 28, 24), 0.6, 0.5, {}},
                        Rgb(255, 255, 255)};
            if (state == State::Hover)
                return {{Rgb(255, 220, 212), Rgb(240, 84, 70), Rgb(140, 30, 26), 0.7, 0.5, {}},
                        Rgb(255, 255, 255)};
            return {{Rgb(170, 44, 36), Rgb(230, 110, 96), Rgb(100, 20, 16), 0.25, 0.5, {}},
                    Rgb(255, 255, 255)};
        }
        if (state == State::Normal)
            return {{Rgb(206, 226, 255), Rgb(76, 128, 224), Rgb(30, 52, 132), 0.6, 0.5, {}},
                    Rgb(255, 255, 255)};
        if (state == State::Hover)
            return {{Rgb(222, 240, 255), Rgb(56, 150, 250), Rgb(20, 60, 160), 0.7, 0.5, {}},
                    Rgb(255, 255, 255)};
        return {{Rgb(48, 86, 190), Rgb(116, 166, 244), Rgb(20, 40, 120), 0.25, 0.5, {}},
                Rgb(255, 255, 255)};
    }
    return {};
}

QImage PaintTitleButton(Look look, Glyph glyph, State state) {
    const int s = ButtonSize(look);
    const int top = ButtonTop(look);
    const std::vector<QColor> rows = TitleRows(look);
    std::vector<QColor> behind;
    for (int y = top; y < top + s; ++y)
        behind.push_back(rows[size_t(std::min<int>(y, int(rows.size()) - 1))]);

    const ButtonLook bl = ButtonLookOf(look, state, glyph == Glyph::Close);
    QImage layer = NewLayer(s, s);
    QPainter p(&layer);
    QRectF shape;
    qreal radius = 0;
    switch (look) {
    case Look::MacOS:
    case Look::Protein:
        shape = QRectF(1, 1, s - 2, s - 2); // round buttons
        radius = (s - 2) / 2.0;
        break;
    case Look::WinXP:
        shape = QRectF(0, 0, s, s);
        radius = 3.5;
        break;
    case Look::DeepBlue:
        shape = QRectF(0, 0, s, s);
        radius = 2.5;
        break;
    case Look::BlueGlass:
        shape = QRectF(0, 0, s, s);
        radius = 6;
        break;
    }
    PaintGel(p, shape, radius, bl.gel);

    // The glyph: an odd-sized cell in the middle, a little lower while pressed.
    const int cell = look == Look::WinXP ? 9 : 7;
    const int off = (s - cell) / 2 + (state == State::Pressed ? 1 : 0);
    const qreal weight = look == Look::WinXP ? 2.0 : 1.6;
    PaintGlyph(p, glyph, QRectF(off, off, cell, cell), bl.glyph,
               glyph == Glyph::Close || glyph == Glyph::Help ? weight : weight - 0.6);
    p.end();
    return Flatten(layer, RowsImage(s, behind), ButtonsKeyed(look));
}

} // namespace

std::vector<QColor> TitleRows(Look look) {
    switch (look) {
    case Look::MacOS: {
        // Light brushed grey with a fine pinstripe, a dark top edge and a shaded bottom line.
        auto rows = GradientRows(23, {{0, Rgb(150, 150, 150)},
                                      {1, Rgb(255, 255, 255)},
                                      {2, Rgb(246, 246, 246)},
                                      {21, Rgb(208, 208, 208)},
                                      {22, Rgb(146, 146, 146)}});
        for (int y = 2; y < 21; ++y)
            if (y % 2)
                rows[size_t(y)] = rows[size_t(y)].darker(102);
        return rows;
    }
    case Look::WinXP:
        return GradientRows(29, {{0, Rgb(100, 150, 250)},
                                 {1, Rgb(64, 128, 246)},
                                 {3, Rgb(24, 98, 236)},
                                 {5, Rgb(10, 86, 230)},
                                 {14, Rgb(0, 78, 224)},
                                 {24, Rgb(0, 70, 212)},
                                 {27, Rgb(0, 56, 190)},
                                 {28, Rgb(0, 40, 150)}});
    case Look::DeepBlue:
        // A deep caption band (rows 0 to 22, where the buttons and the caption sit) over a
        // thin accent line and a steel-blue foot.
        return GradientRows(32, {{0, Rgb(92, 108, 176)},
                                 {1, Rgb(44, 58, 122)},
                                 {22, Rgb(14, 22, 62)},
                                 {23, Rgb(6, 10, 32)},
                                 {24, Rgb(104, 126, 210)},
                                 {25, Rgb(62, 76, 150)},
                                 {30, Rgb(32, 42, 100)},
                                 {31, Rgb(10, 14, 40)}});
    case Look::Protein:
        return GradientRows(23, {{0, Rgb(150, 154, 244)},
                                 {1, Rgb(122, 126, 236)},
                                 {11, Rgb(76, 80, 218)},
                                 {12, Rgb(52, 56, 200)},
                                 {21, Rgb(42, 45, 178)},
                                 {22, Rgb(24, 26, 116)}});
    case Look::BlueGlass:
        // Glass: a bright upper half, a sharp step to deep blue and a glow at the foot.
        return GradientRows(33, {{0, Rgb(206, 224, 255)},
                                 {1, Rgb(178, 206, 252)},
                                 {15, Rgb(116, 158, 240)},
                                 {16, Rgb(58, 100, 214)},
                                 {27, Rgb(84, 136, 232)},
                                 {31, Rgb(128, 178, 246)},
                                 {32, Rgb(36, 64, 146)}});
    }
    return {};
}

QImage PaintTitleLeft(Look look) {
    return RowsImage(SectionWidths(look).left, TitleRows(look));
}

QImage PaintTitleClient(Look look) {
    return RowsImage(SectionWidths(look).client, TitleRows(look));
}

QImage PaintTitleRight(Look look) {
    return RowsImage(SectionWidths(look).right, TitleRows(look));
}

QImage PaintTitleButtons(Look look) {
    // Six glyphs, each as normal, mouse-over and pressed picture.
    static const Glyph kOrder[] = {Glyph::ControlBox, Glyph::Help,     Glyph::Maximize,
                                   Glyph::Restore,    Glyph::Minimize, Glyph::Close};
    std::vector<QImage> frames;
    for (Glyph g : kOrder)
        for (State st : {State::Normal, State::Hover, State::Pressed})
            frames.push_back(PaintTitleButton(look, g, st));
    return JoinFrames(frames);
}

} // namespace skinpainter
