#pragma once
// The painters of the individual skin bitmaps, grouped by what they belong to. Each returns
// an opaque picture in its final pixel size; fuchsia marks the transparent pixels.

#include <QColor>
#include <QImage>
#include <QString>

#include <vector>

#include "paintkit.h"

namespace skinpainter {

enum class Look { MacOS, WinXP, DeepBlue, Protein, BlueGlass };
inline constexpr Look kLooks[] = {Look::MacOS, Look::WinXP, Look::DeepBlue, Look::Protein,
                                  Look::BlueGlass};

// The resource name prefix of a look ("MACOS", ...).
QString LookPrefix(Look look);

// The colours every control of a look is painted from.
struct Palette {
    QColor background; // the window colour the controls stand on
    QColor faceTop;    // a raised face, top and bottom of its gradient
    QColor faceBottom;
    QColor border;
    QColor accentTop; // the look's highlight (hover, selection, filled parts)
    QColor accent;
    QColor accentDark;
    QColor glyph;       // arrows and marks on a plain face
    QColor scrollTrack; // the scroll bar's own background
    qreal gloss = 0.0;  // highlight strength of raised faces
};
const Palette& PaletteOf(Look look);

// Title bar: caption rows, the three section pictures and the 18-frame window button strip.
std::vector<QColor> TitleRows(Look look);
QImage PaintTitleLeft(Look look);
QImage PaintTitleClient(Look look);
QImage PaintTitleRight(Look look);
QImage PaintTitleButtons(Look look);

// Controls that the program's windows use.
QImage PaintButton(Look look);
QImage PaintTab(Look look);
QImage PaintTabLine(Look look);
QImage PaintScrollButton(Look look);   // MacOS, WinXP, and (for DeepBlue) the shared one
QImage PaintComboBoxButton(Look look); // MacOS and WinXP only

// Controls that only theme files and other programs use.
QImage PaintCheckBox(Look look);
QImage PaintRadioButton(Look look);
QImage PaintProgressBar(Look look);
QImage PaintTrackBarBar(Look look);
QImage PaintTrackBarSlider(Look look, bool vertical);
QImage PaintScrollBarButton(Look look);
QImage PaintScrollBarThumb(Look look);
QImage PaintCheckList(Look look);
QImage PaintSideChannelHandle(Look look);
QImage PaintSideChannelBar(Look look);

// Pictures loaded by name: window backgrounds, menus, the message icons and the program icon.
QImage PaintFormBackground(Look look); // MacOS and Protein
QImage PaintMacMenuBar();
QImage PaintMacMenuSelect();
QImage PaintMenuChecked();
QImage PaintMessageIcons();
QImage PaintMainIcon();
// The same icon at any size on a transparent background, for the desktop (PNG).
QImage PaintAppIcon(int size);

} // namespace skinpainter
