// Push buttons, tabs, scroll and combo box buttons, and the controls that only theme files use.

#include <cmath>

#include "skinparts.h"

namespace skinpainter {

QString LookPrefix(Look look) {
    switch (look) {
    case Look::MacOS:
        return QStringLiteral("MACOS");
    case Look::WinXP:
        return QStringLiteral("WINXP");
    case Look::DeepBlue:
        return QStringLiteral("DEEPBLUE");
    case Look::Protein:
        return QStringLiteral("PROTEIN");
    case Look::BlueGlass:
        return QStringLiteral("BLUEGLASS");
    }
    return {};
}

const Palette& PaletteOf(Look look) {
    // background is each look's window colour, scrollTrack its scroll bar colour.
    static const Palette kMacOS{Rgb(231, 231, 231), Rgb(254, 254, 254),
                                Rgb(214, 214, 214), Rgb(127, 127, 127),
                                Rgb(186, 218, 252), Rgb(57, 115, 196),
                                Rgb(30, 76, 150),   Rgb(64, 64, 64),
                                Rgb(201, 201, 201), 0.6};
    static const Palette kWinXP{Rgb(239, 235, 222), Rgb(255, 255, 255),
                                Rgb(228, 226, 216), Rgb(28, 80, 140),
                                Rgb(150, 190, 255), Rgb(49, 105, 198),
                                Rgb(0, 44, 200),    Rgb(36, 64, 140),
                                Rgb(249, 249, 249), 0.0};
    static const Palette kDeepBlue{Rgb(232, 232, 232), Rgb(240, 244, 252),
                                   Rgb(190, 200, 228), Rgb(30, 40, 95),
                                   Rgb(120, 130, 214), Rgb(68, 74, 160),
                                   Rgb(30, 36, 100),   Rgb(24, 32, 84),
                                   Rgb(245, 245, 245), 0.3};
    static const Palette kProtein{Rgb(251, 251, 251), Rgb(255, 255, 255),
                                  Rgb(232, 233, 239), Rgb(150, 154, 172),
                                  Rgb(128, 132, 236), Rgb(45, 48, 196),
                                  Rgb(28, 30, 140),   Rgb(45, 48, 130),
                                  Rgb(245, 245, 245), 0.0};
    static const Palette kBlueGlass{Rgb(231, 231, 231), Rgb(226, 238, 255),
                                    Rgb(136, 180, 242), Rgb(50, 80, 170),
                                    Rgb(176, 176, 255), Rgb(94, 94, 236),
                                    Rgb(44, 44, 170),   Rgb(30, 50, 120),
                                    Rgb(244, 244, 244), 0.65};
    switch (look) {
    case Look::MacOS:
        return kMacOS;
    case Look::WinXP:
        return kWinXP;
    case Look::DeepBlue:
        return kDeepBlue;
    case Look::Protein:
        return kProtein;
    case Look::BlueGlass:
        return kBlueGlass;
    }
    return kDeepBlue;
}

namespace {

// A raised face in the look's plain colours.
Gel FaceGel(const Palette& pal) {
    return {pal.faceTop, pal.faceBottom, pal.border, pal.gloss, 0.5, {}};
}

// The same face lit by the look's accent, as under the mouse or selected.
Gel AccentGel(const Palette& pal) {
    return {pal.accentTop, pal.accent, pal.accentDark, pal.gloss, 0.5, {}};
}

} // namespace

// ---------------------------------------------------------------------------------------
// Push buttons: normal, mouse-over and pressed side by side. The button is stretched from
// the frame's middle row and column, so every frame keeps its rounding in the quarters.

QImage PaintButton(Look look) {
    const Palette& pal = PaletteOf(look);
    QSize frame;
    qreal radius = 3;
    bool keyed = false; // the corners are masked only in looks with transparent buttons
    Gel states[3];
    switch (look) {
    case Look::MacOS:
        frame = {84, 23};
        radius = 9.5;
        keyed = true;
        states[0] = {Rgb(255, 255, 255), Rgb(214, 214, 214), Rgb(138, 138, 138), 0.55, 0.45, {}};
        states[1] = {Rgb(206, 230, 253), Rgb(110, 170, 234), Rgb(64, 114, 186), 0.6, 0.45, {}};
        states[2] = {Rgb(112, 164, 228), Rgb(168, 208, 246), Rgb(40, 88, 160), 0.25, 0.45, {}};
        break;
    case Look::WinXP:
        frame = {18, 21};
        radius = 3;
        states[0] = {Rgb(255, 255, 255), Rgb(230, 228, 218), Rgb(0, 60, 116), 0.0, 0.5, {}};
        states[1] = {Rgb(255, 255, 255), Rgb(230, 228, 218), Rgb(0, 60, 116), 0.0, 0.5,
                     Rgb(248, 178, 48)};
        states[2] = {Rgb(222, 220, 208), Rgb(246, 245, 238), Rgb(0, 60, 116), 0.0, 0.5, {}};
        break;
    case Look::DeepBlue:
        frame = {74, 21};
        radius = 2.5;
        states[0] = {Rgb(240, 244, 252), Rgb(188, 198, 228), Rgb(30, 40, 95), 0.3, 0.5, {}};
        states[1] = {Rgb(248, 250, 255), Rgb(170, 190, 244), Rgb(68, 74, 160), 0.4, 0.5,
                     Rgb(200, 212, 250)};
        states[2] = {Rgb(156, 172, 218), Rgb(204, 214, 240), Rgb(30, 40, 95), 0.1, 0.5, {}};
        break;
    case Look::Protein:
        frame = {74, 21};
        radius = 3;
        states[0] = {Rgb(255, 255, 255), Rgb(230, 231, 238), Rgb(150, 154, 172), 0.0, 0.5, {}};
        states[1] = {Rgb(255, 255, 255), Rgb(220, 223, 250), Rgb(45, 48, 196), 0.0, 0.5, {}};
        states[2] = {Rgb(206, 209, 240), Rgb(240, 241, 250), Rgb(45, 48, 196), 0.0, 0.5, {}};
        break;
    case Look::BlueGlass:
        frame = {77, 27};
        radius = 9;
        keyed = true;
        states[0] = {Rgb(226, 238, 255), Rgb(128, 174, 240), Rgb(50, 80, 170), 0.65, 0.5, {}};
        states[1] = {Rgb(236, 246, 255), Rgb(96, 178, 252), Rgb(30, 90, 200), 0.75, 0.5, {}};
        states[2] = {Rgb(96, 142, 224), Rgb(168, 204, 250), Rgb(30, 55, 140), 0.3, 0.5, {}};
        break;
    }
    std::vector<QImage> frames;
    for (const Gel& g : states) {
        QImage layer = NewLayer(frame.width(), frame.height());
        QPainter p(&layer);
        PaintGel(p, QRectF(0, 0, frame.width(), frame.height()), radius, g);
        p.end();
        frames.push_back(Flatten(layer, pal.background, keyed));
    }
    return JoinFrames(frames);
}

// ---------------------------------------------------------------------------------------
// Tabs: the active tab, then the inactive one. Each frame is cut in three (left cap,
// stretched middle, right cap); the rounded top corners are fuchsia and the bottom is open,
// standing on the tab line.

QImage PaintTab(Look look) {
    const Palette& pal = PaletteOf(look);
    QSize frame;
    qreal radius = 3;
    Gel active, inactive;
    QColor stripeTop, stripeBottom; // an accent along the active tab's top, where a look has one
    switch (look) {
    case Look::MacOS:
        frame = {18, 27};
        radius = 5.5;
        active = {Rgb(214, 234, 254), Rgb(152, 196, 244), Rgb(82, 118, 170), 0.5, 0.5, {}};
        inactive = {Rgb(252, 252, 252), Rgb(210, 210, 210), Rgb(140, 140, 140), 0.4, 0.5, {}};
        break;
    case Look::WinXP:
        frame = {9, 18};
        radius = 2.5;
        active = {Rgb(255, 255, 255), Rgb(252, 252, 250), Rgb(145, 155, 156), 0.0, 0.5, {}};
        inactive = {Rgb(255, 255, 255), Rgb(230, 228, 218), Rgb(145, 155, 156), 0.0, 0.5, {}};
        stripeTop = Rgb(230, 144, 30);
        stripeBottom = Rgb(255, 200, 60);
        break;
    case Look::DeepBlue:
        frame = {6, 17};
        radius = 2;
        active = {Rgb(246, 248, 255), Rgb(208, 216, 240), Rgb(30, 40, 95), 0.0, 0.5, {}};
        inactive = {Rgb(176, 188, 222), Rgb(136, 150, 200), Rgb(30, 40, 95), 0.0, 0.5, {}};
        break;
    case Look::Protein:
        frame = {9, 17};
        radius = 3;
        active = {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(150, 154, 172), 0.0, 0.5, {}};
        inactive = {Rgb(246, 246, 249), Rgb(224, 225, 233), Rgb(150, 154, 172), 0.0, 0.5, {}};
        stripeTop = Rgb(45, 48, 196);
        stripeBottom = Rgb(112, 116, 226);
        break;
    case Look::BlueGlass:
        frame = {9, 17};
        radius = 4;
        active = {Rgb(230, 242, 255), Rgb(140, 186, 246), Rgb(50, 80, 170), 0.6, 0.5, {}};
        inactive = {Rgb(246, 246, 250), Rgb(200, 205, 220), Rgb(110, 120, 150), 0.5, 0.5, {}};
        break;
    }
    std::vector<QImage> frames;
    for (int i = 0; i < 2; ++i) {
        QImage layer = NewLayer(frame.width(), frame.height());
        QPainter p(&layer);
        const QRectF box(0, 0, frame.width(), frame.height());
        PaintGel(p, box, radius, i == 0 ? active : inactive, true);
        if (i == 0 && stripeTop.isValid()) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setClipPath(TopRoundedBox(box.adjusted(0.5, 0.5, -0.5, 0), radius));
            p.fillRect(QRectF(0, 0, frame.width(), 2), stripeTop);
            p.fillRect(QRectF(0, 2, frame.width(), 1), stripeBottom);
        }
        p.end();
        frames.push_back(Flatten(layer, pal.background, true));
    }
    return JoinFrames(frames);
}

// The bar under the tabs, stretched across the row: all columns are equal.
QImage PaintTabLine(Look look) {
    switch (look) {
    case Look::MacOS:
        return RowsImage(17, {Rgb(127, 127, 127), Rgb(152, 196, 244), Rgb(140, 188, 240),
                              Rgb(128, 178, 236), Rgb(118, 170, 232), Rgb(108, 160, 226),
                              Rgb(82, 118, 170)});
    case Look::WinXP:
        return RowsImage(8, {Rgb(145, 155, 156)});
    case Look::DeepBlue:
        return RowsImage(5, {Rgb(30, 40, 95), Rgb(96, 106, 196), Rgb(68, 74, 160), Rgb(50, 56, 130),
                             Rgb(30, 40, 95)});
    case Look::Protein:
        return RowsImage(10, {Rgb(150, 154, 172), Rgb(255, 255, 255), Rgb(247, 247, 251),
                              Rgb(238, 239, 246), Rgb(45, 48, 196)});
    case Look::BlueGlass:
        return RowsImage(10, {Rgb(50, 80, 170), Rgb(140, 186, 246), Rgb(118, 168, 240),
                              Rgb(96, 150, 232), Rgb(50, 80, 170)});
    }
    return {};
}

// ---------------------------------------------------------------------------------------
// Tab row scroll buttons: right normal, right mouse-over, left normal, left mouse-over.

QImage PaintScrollButton(Look look) {
    QSize frame(18, 18);
    Gel normal, hover;
    QColor arrow, arrowHover;
    QColor behind;
    qreal radius = 3;
    switch (look) {
    case Look::MacOS:
        behind = PaletteOf(look).background;
        radius = 4;
        normal = {Rgb(252, 252, 252), Rgb(208, 208, 208), Rgb(140, 140, 140), 0.5, 0.5, {}};
        hover = {Rgb(190, 222, 254), Rgb(70, 138, 220), Rgb(40, 92, 170), 0.6, 0.5, {}};
        arrow = Rgb(70, 70, 70);
        arrowHover = Rgb(255, 255, 255);
        break;
    case Look::WinXP:
        behind = PaletteOf(look).background;
        radius = 2.5;
        normal = {Rgb(204, 222, 255), Rgb(152, 186, 246), Rgb(122, 152, 212), 0.3, 0.5, {}};
        hover = {Rgb(224, 236, 255), Rgb(176, 208, 255), Rgb(90, 130, 220), 0.4, 0.5, {}};
        arrow = Rgb(40, 70, 150);
        arrowHover = Rgb(20, 50, 140);
        break;
    default:
        // One pair for DeepBlue, Protein and BlueGlass: neutral steel that suits all three.
        frame = {18, 17};
        behind = Rgb(236, 236, 236);
        radius = 2.5;
        normal = {Rgb(250, 251, 254), Rgb(206, 211, 226), Rgb(108, 116, 150), 0.3, 0.5, {}};
        hover = {Rgb(236, 241, 255), Rgb(166, 182, 240), Rgb(60, 68, 160), 0.4, 0.5, {}};
        arrow = Rgb(40, 48, 90);
        arrowHover = Rgb(28, 34, 120);
        break;
    }
    std::vector<QImage> frames;
    for (Glyph g : {Glyph::ArrowRight, Glyph::ArrowLeft}) {
        for (int h = 0; h < 2; ++h) {
            QImage layer = NewLayer(frame.width(), frame.height());
            QPainter p(&layer);
            PaintGel(p, QRectF(0, 0, frame.width(), frame.height()), radius, h ? hover : normal);
            const QRectF cell(frame.width() / 2.0 - 4, frame.height() / 2.0 - 4, 8, 8);
            PaintGlyph(p, g, cell, h ? arrowHover : arrow, 1);
            p.end();
            frames.push_back(Flatten(layer, behind, false));
        }
    }
    return JoinFrames(frames);
}

// The arrow button of a combo box, stretched over the button area. The MacOS one is only
// the face (the control draws its arrow on it); the WinXP one carries its own arrow.
QImage PaintComboBoxButton(Look look) {
    if (look == Look::WinXP) {
        QImage layer = NewLayer(16, 18);
        QPainter p(&layer);
        PaintGel(p, QRectF(0, 0, 16, 18), 2.5,
                 {Rgb(196, 216, 255), Rgb(132, 170, 246), Rgb(150, 178, 232), 0.35, 0.5, {}});
        PaintGlyph(p, Glyph::ArrowDown, QRectF(4, 6, 8, 7), Rgb(36, 60, 130), 1);
        p.end();
        return Flatten(layer, Rgb(255, 255, 255), false);
    }
    QImage layer = NewLayer(16, 17);
    QPainter p(&layer);
    PaintGel(p, QRectF(0, 0, 16, 17), 0,
             {Rgb(220, 238, 255), Rgb(136, 186, 244), QColor(), 0.55, 0.5, {}});
    p.fillRect(QRect(0, 0, 1, 17), Rgb(127, 127, 127)); // separates it from the text field
    p.end();
    return Flatten(layer, Rgb(255, 255, 255), false);
}

// ---------------------------------------------------------------------------------------
// Elements of the theme vocabulary that no window of this program shows. Their frame
// layouts are documented beside the bitmaps.

// Check box: unchecked, checked, unchecked disabled, checked disabled; 13 x 13 frames.
QImage PaintCheckBox(Look look) {
    const Palette& pal = PaletteOf(look);
    std::vector<QImage> frames;
    for (int i = 0; i < 4; ++i) {
        const bool checked = i % 2 == 1;
        const bool disabled = i >= 2;
        QImage layer = NewLayer(13, 13);
        QPainter p(&layer);
        Gel g = FaceGel(pal);
        if (disabled)
            g = {Rgb(236, 236, 236), Rgb(224, 224, 224), Rgb(170, 170, 170), 0, 0.5, {}};
        PaintGel(p, QRectF(0, 0, 13, 13), 2, g);
        if (checked)
            PaintGlyph(p, Glyph::Check, QRectF(2, 2, 9, 9),
                       disabled ? Rgb(160, 160, 160) : pal.accentDark, 1.8);
        p.end();
        frames.push_back(Flatten(layer, pal.background, false));
    }
    return JoinFrames(frames);
}

// Radio button: as the check box, round, with a dot; outside the circle is fuchsia.
QImage PaintRadioButton(Look look) {
    const Palette& pal = PaletteOf(look);
    std::vector<QImage> frames;
    for (int i = 0; i < 4; ++i) {
        const bool checked = i % 2 == 1;
        const bool disabled = i >= 2;
        QImage layer = NewLayer(13, 13);
        QPainter p(&layer);
        Gel g = FaceGel(pal);
        if (disabled)
            g = {Rgb(236, 236, 236), Rgb(224, 224, 224), Rgb(170, 170, 170), 0, 0.5, {}};
        PaintGel(p, QRectF(0, 0, 13, 13), 6.5, g);
        if (checked) {
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(disabled ? Rgb(160, 160, 160) : pal.accent);
            p.drawEllipse(QRectF(3.5, 3.5, 6, 6));
        }
        p.end();
        frames.push_back(Flatten(layer, pal.background, true));
    }
    return JoinFrames(frames);
}

// Progress bar: the empty trough, then the filled part; 10 x 16 frames, stretched.
QImage PaintProgressBar(Look look) {
    const Palette& pal = PaletteOf(look);
    std::vector<QImage> frames;
    {
        QImage layer = NewLayer(10, 16);
        QPainter p(&layer);
        PaintGel(p, QRectF(0, 0, 10, 16), 0,
                 {Mix(pal.faceBottom, pal.border, 0.15), pal.faceTop, pal.border, 0, 0.5, {}});
        p.end();
        frames.push_back(Flatten(layer, pal.background, false));
    }
    {
        QImage layer = NewLayer(10, 16);
        QPainter p(&layer);
        PaintGel(
            p, QRectF(0, 0, 10, 16), 0,
            {pal.accentTop, pal.accent, pal.accentDark, std::max<qreal>(pal.gloss, 0.35), 0.5, {}});
        p.end();
        frames.push_back(Flatten(layer, pal.background, false));
    }
    return JoinFrames(frames);
}

// Track bar groove: left cap, middle, right cap (5 x 6 each).
QImage PaintTrackBarBar(Look look) {
    const Palette& pal = PaletteOf(look);
    QImage layer = NewLayer(15, 6);
    QPainter p(&layer);
    PaintGel(p, QRectF(0, 0, 15, 6), 2.5,
             {Mix(pal.faceBottom, pal.border, 0.3), pal.faceTop, pal.border, 0, 0.5, {}});
    p.end();
    return Flatten(layer, pal.background, false);
}

// Track bar thumb: normal, mouse-over, pressed; a tab pointing down (11 x 19 frames), or,
// for the vertical bar, pointing right (19 x 11 frames).
QImage PaintTrackBarSlider(Look look, bool vertical) {
    const Palette& pal = PaletteOf(look);
    const int w = vertical ? 19 : 11;
    const int h = vertical ? 11 : 19;
    std::vector<QImage> frames;
    for (int state = 0; state < 3; ++state) {
        QImage layer = NewLayer(w, h);
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath shape;
        if (vertical) {
            shape.moveTo(0.5, 1.5);
            shape.lineTo(12.5, 1.5);
            shape.lineTo(18.5, 5.5);
            shape.lineTo(12.5, 9.5);
            shape.lineTo(0.5, 9.5);
            shape.closeSubpath();
        } else {
            shape.moveTo(1.5, 0.5);
            shape.lineTo(9.5, 0.5);
            shape.lineTo(9.5, 12.5);
            shape.lineTo(5.5, 18.5);
            shape.lineTo(1.5, 12.5);
            shape.closeSubpath();
        }
        const Gel g = state == 0 ? FaceGel(pal) : AccentGel(pal);
        QLinearGradient fill(0, 0, vertical ? 0 : w, vertical ? h : 0);
        fill.setColorAt(0, state == 2 ? g.bottom : g.top);
        fill.setColorAt(1, state == 2 ? g.top : g.bottom);
        p.fillPath(shape, fill);
        p.setPen(QPen(g.border, 1));
        p.drawPath(shape);
        p.end();
        frames.push_back(Flatten(layer, pal.background, true));
    }
    return JoinFrames(frames);
}

// Scroll bar arrow buttons, 16 x 16 frames: up, down, left, right, each as normal,
// mouse-over and pressed.
QImage PaintScrollBarButton(Look look) {
    const Palette& pal = PaletteOf(look);
    std::vector<QImage> frames;
    for (Glyph g : {Glyph::ArrowUp, Glyph::ArrowDown, Glyph::ArrowLeft, Glyph::ArrowRight}) {
        for (int state = 0; state < 3; ++state) {
            QImage layer = NewLayer(16, 16);
            QPainter p(&layer);
            Gel gel = state == 0 ? FaceGel(pal) : AccentGel(pal);
            if (state == 2)
                std::swap(gel.top, gel.bottom);
            PaintGel(p, QRectF(0, 0, 16, 16), 2, gel);
            PaintGlyph(p, g, QRectF(4 + (state == 2), 4 + (state == 2), 8, 8),
                       state == 0 ? pal.glyph : Rgb(255, 255, 255), 1);
            p.end();
            frames.push_back(Flatten(layer, pal.scrollTrack, false));
        }
    }
    return JoinFrames(frames);
}

// Scroll bar thumb: normal, mouse-over, pressed; 16 x 16 frames stretched from the middle,
// with a small grip.
QImage PaintScrollBarThumb(Look look) {
    const Palette& pal = PaletteOf(look);
    std::vector<QImage> frames;
    for (int state = 0; state < 3; ++state) {
        QImage layer = NewLayer(16, 16);
        QPainter p(&layer);
        Gel gel = state == 0 ? FaceGel(pal) : AccentGel(pal);
        if (state == 2)
            std::swap(gel.top, gel.bottom);
        PaintGel(p, QRectF(0, 0, 16, 16), 3.5, gel);
        const QColor grip = state == 0 ? pal.border : pal.accentDark;
        for (int y = 5; y <= 10; y += 2)
            p.fillRect(QRect(5, y, 6, 1), grip);
        p.end();
        frames.push_back(Flatten(layer, pal.scrollTrack, true));
    }
    return JoinFrames(frames);
}

// Check marks of a check list box, flat on a white list: unchecked, checked, undecided
// (greyed check), disabled; 13 x 13 frames.
QImage PaintCheckList(Look look) {
    const Palette& pal = PaletteOf(look);
    std::vector<QImage> frames;
    for (int i = 0; i < 4; ++i) {
        QImage layer = NewLayer(13, 13);
        QPainter p(&layer);
        const bool disabled = i == 3;
        p.fillRect(QRect(0, 0, 13, 13), disabled ? Rgb(170, 170, 170) : pal.border);
        p.fillRect(QRect(1, 1, 11, 11), disabled ? Rgb(236, 236, 236) : Rgb(255, 255, 255));
        if (i == 1)
            PaintGlyph(p, Glyph::Check, QRectF(2, 2, 9, 9), pal.accentDark, 1.8);
        if (i == 2)
            PaintGlyph(p, Glyph::Check, QRectF(2, 2, 9, 9), Rgb(150, 150, 150), 1.8);
        p.end();
        frames.push_back(Flatten(layer, Rgb(255, 255, 255), false));
    }
    return JoinFrames(frames);
}

// Side channel handle: the grip a folded side panel shows at the window edge; normal,
// mouse-over, pressed, 12 x 60 frames, rounded on the side facing the window.
QImage PaintSideChannelHandle(Look look) {
    const Palette& pal = PaletteOf(look);
    std::vector<QImage> frames;
    for (int state = 0; state < 3; ++state) {
        QImage layer = NewLayer(12, 60);
        QPainter p(&layer);
        Gel gel = state == 0 ? FaceGel(pal) : AccentGel(pal);
        if (state == 2)
            std::swap(gel.top, gel.bottom);
        // Square on the left (it hangs on the panel), rounded on the right.
        p.setClipRect(QRect(0, 0, 12, 60));
        PaintGel(p, QRectF(-6, 0, 18, 60), 5, gel);
        p.setClipping(false);
        const QColor dot = state == 0 ? pal.border : Rgb(255, 255, 255);
        for (int y = 22; y <= 36; y += 4)
            p.fillRect(QRect(5, y, 2, 2), dot);
        p.end();
        frames.push_back(Flatten(layer, pal.background, false));
    }
    return JoinFrames(frames);
}

// Side channel caption bar: left cap, stretched middle, right cap (10 x 22 each), in the
// colours of the look's window caption.
QImage PaintSideChannelBar(Look look) {
    const std::vector<QColor> rows = TitleRows(look);
    std::vector<QColor> scaled;
    for (int y = 0; y < 22; ++y)
        scaled.push_back(rows[size_t(y * int(rows.size()) / 22)]);
    QImage bar = RowsImage(30, scaled);
    QPainter p(&bar);
    const QColor edge = PaletteOf(look).border;
    p.fillRect(QRect(0, 0, 1, 22), edge);
    p.fillRect(QRect(29, 0, 1, 22), edge);
    return bar;
}

} // namespace skinpainter
