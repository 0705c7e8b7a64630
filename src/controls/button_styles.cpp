/*
 * Maps each button style to a Row of colours and an optional font family, then pushes that row
 * onto a TButtonEx through its setters. Row entries left invalid or empty are filled from the
 * application palette, or the button keeps its own values. Pen widths, focus-frame colours, the
 * pressed fill, the transparent colour and square corners are set the same way for every style.
 */
#include "controls/button_styles.h"

#include "controls/button_ex.h"

#include <QApplication>

namespace {

QColor systemColor(QPalette::ColorGroup group, QPalette::ColorRole role) {
    return QApplication::palette().color(group, role);
}

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(false);
    return font;
}

// The field order must match the eleven brace initialisers in rowFor.
struct Row {
    QColor border, borderOver, borderDown, borderInactive, over;
    QColor background;                          // invalid: button face
    QString family;                             // empty: the button keeps its own font
    QColor text, textOver, textDown, textFocus; // invalid: window text
};

// Only Encode and Reencode set a background, a family and text colours. The other three styles
// leave them invalid or empty. FlatToolOnToolBar uses the face colour as its disabled border, so
// that border does not show.
Row rowFor(ButtonStyles::Style style) {
    const QColor face = systemColor(QPalette::Active, QPalette::Button);
    const QColor greyText = systemColor(QPalette::Disabled, QPalette::WindowText);
    const QColor over(216, 213, 207), borderOver(80, 80, 80), borderDown(120, 120, 120);
    switch (style) {
    case ButtonStyles::Standard:
        return {QColor(72, 72, 72), borderOver, borderDown, greyText, over, {}, {}, {}, {}, {}, {}};
    case ButtonStyles::FlatTool:
        return {face, borderOver, borderDown, greyText, over, {}, {}, {}, {}, {}, {}};
    case ButtonStyles::FlatToolOnToolBar:
        return {face, borderOver, borderDown, face, over, {}, {}, {}, {}, {}, {}};
    case ButtonStyles::Encode:
        return {QColor(191, 21, 21), QColor(244, 0, 0),     QColor(244, 0, 0), face,
                Qt::white,           QColor(245, 240, 239), "Verdana",         QColor(202, 0, 0),
                QColor(244, 0, 0),   QColor(244, 0, 0),     QColor(202, 0, 0)};
    case ButtonStyles::Reencode:
        return {QColor(20, 37, 192), QColor(24, 0, 244),    QColor(67, 0, 244), face,
                Qt::white,           QColor(245, 240, 239), "Verdana",          QColor(0, 0, 255),
                QColor(0, 55, 244),  QColor(13, 0, 244),    QColor(31, 0, 202)};
    }
    // A style outside the enum yields all-invalid colours, and these are then set as the border
    // and hover colours.
    return {};
}

} // namespace

void ButtonStyles::apply(TButtonEx& button, Style style) {
    const Row row = rowFor(style);
    const QColor face = systemColor(QPalette::Active, QPalette::Button);
    const QColor windowText = systemColor(QPalette::Active, QPalette::WindowText);
    const auto orWindowText = [&](const QColor& color) {
        return color.isValid() ? color : windowText;
    };
    // Even without a family, the hover, pressed and focus fonts become Tahoma at 11 pixels; only
    // the normal font stays the button's own.
    const QString family = row.family.isEmpty() ? QStringLiteral("Tahoma") : row.family;
    const QFont stateFont = pixelFont(family, 11);

    button.setShowFocusRect(false);
    button.setPenWidth(1);
    button.setPenWidthDefault(2);
    button.setFontOver({stateFont, orWindowText(row.textOver)});
    button.setFontDown({stateFont, orWindowText(row.textDown)});
    button.setFontFocus({stateFont, orWindowText(row.textFocus)});
    button.setColorFocusRect(QColor(128, 128, 128));
    button.setColorFocusRectOver(QColor(80, 80, 80));
    button.setColorFocusRectDown(QColor(120, 120, 120));
    button.setColorBg(row.background.isValid() ? row.background : face);
    // The disabled fill is the button face for every style.
    button.setColorInactive(face);
    button.setColorDown(QColor(247, 239, 223));
    button.setGlyphTransparentColor(QColor(255, 0, 255));
    button.setGlyphTransparentMode(TButtonEx::tmFixed);
    button.setRoundingX(0);
    button.setRoundingY(0);
    button.setColorBorder(row.border);
    button.setColorBorderOver(row.borderOver);
    button.setColorBorderDown(row.borderDown);
    button.setColorBorderInactive(row.borderInactive);
    button.setColorOver(row.over);
    // For rows with a family, the button's own font and ButtonText colour change too. TButtonEx
    // reads both through ownFont for its normal state.
    if (!row.family.isEmpty()) {
        button.setFont(stateFont);
        QPalette palette = button.palette();
        palette.setColor(QPalette::ButtonText, row.text);
        button.setPalette(palette);
    }
}
