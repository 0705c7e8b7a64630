#pragma once

#include "controls/control_font.h"

#include <QImage>
#include <QPushButton>

// A flat, owner-drawn push button with an optional glyph: border, fill and font follow
// whether the mouse is over it, it is pressed, focused, the window's default button or
// disabled. A disabled button shows its glyph washed out.
class TButtonEx : public QPushButton {
    Q_OBJECT
public:
    enum GlyphLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    enum TransparentMode { tmFixed, tmAuto };

    // The inset of the focus frame.
    static constexpr int FocusRectInset = 5;

    // What decides a button's look at the moment it is drawn.
    struct State {
        bool hovered = false;
        bool pressed = false;
        bool focused = false;
        bool enabled = true;
        bool isDefault = false;
    };
    // The colours and font of one state.
    struct Look {
        QColor pen;
        QColor fill;
        QColor focusRect;
        ControlFont text;
    };
    // Where text and glyph go; top-left corners.
    struct Placement {
        QPoint text;
        QPoint glyph;
    };

    explicit TButtonEx(QWidget* parent = nullptr);
    TButtonEx(const QString& text, QWidget* parent = nullptr);

    bool ShowFocusRect() const { return m_ShowFocusRect; }
    void setShowFocusRect(bool value);
    int PenWidth() const { return m_PenWidth; }
    void setPenWidth(int value);
    int PenWidthDefault() const { return m_PenWidthDefault; }
    void setPenWidthDefault(int value);
    const ControlFont& FontOver() const { return m_FontOver; }
    void setFontOver(const ControlFont& value);
    const ControlFont& FontDown() const { return m_FontDown; }
    void setFontDown(const ControlFont& value);
    const ControlFont& FontFocus() const { return m_FontFocus; }
    void setFontFocus(const ControlFont& value);
    QColor ColorBorder() const { return m_ColorBorder; }
    void setColorBorder(const QColor& value);
    QColor ColorBorderOver() const { return m_ColorBorderOver; }
    void setColorBorderOver(const QColor& value);
    QColor ColorBorderDown() const { return m_ColorBorderDown; }
    void setColorBorderDown(const QColor& value);
    QColor ColorBorderInactive() const { return m_ColorBorderInactive; }
    void setColorBorderInactive(const QColor& value);
    QColor ColorFocusRect() const { return m_ColorFocusRect; }
    void setColorFocusRect(const QColor& value);
    QColor ColorFocusRectOver() const { return m_ColorFocusRectOver; }
    void setColorFocusRectOver(const QColor& value);
    QColor ColorFocusRectDown() const { return m_ColorFocusRectDown; }
    void setColorFocusRectDown(const QColor& value);
    QColor ColorBg() const { return m_ColorBg; }
    void setColorBg(const QColor& value);
    QColor ColorOver() const { return m_ColorOver; }
    void setColorOver(const QColor& value);
    QColor ColorDown() const { return m_ColorDown; }
    void setColorDown(const QColor& value);
    QColor ColorInactive() const { return m_ColorInactive; }
    void setColorInactive(const QColor& value);
    // The two transparency settings take effect at the next repaint.
    QColor GlyphTransparentColor() const { return m_GlyphTransparentColor; }
    void setGlyphTransparentColor(const QColor& value) { m_GlyphTransparentColor = value; }
    TransparentMode GlyphTransparentMode() const { return m_GlyphTransparentMode; }
    void setGlyphTransparentMode(TransparentMode value) { m_GlyphTransparentMode = value; }
    int RoundingX() const { return m_RoundingX; }
    void setRoundingX(int value);
    int RoundingY() const { return m_RoundingY; }
    void setRoundingY(int value);

    // The bitmap button's own glyph, its layout and the spacing between glyph and text.
    const QImage& Glyph() const { return m_Glyph; }
    void setGlyph(const QImage& value);
    GlyphLayout Layout() const { return m_Layout; }
    void setLayout(GlyphLayout value);
    int Spacing() const { return m_Spacing; }
    void setSpacing(int value);

    bool hovered() const { return m_hovered; }
    State currentState() const;
    Look look(const State& state) const;
    // Draws the button in the given state into a painter the size of the button.
    void paint(QPainter& painter, const State& state) const;

    // Room for the glyph and the text in the widest of the button's fonts.
    QSize sizeHint() const override;

    static Placement place(const QRect& client, QSize text, QSize glyph, int spacing,
                           GlyphLayout layout, bool hasGlyph);
    // The glyph of a disabled button: every pixel but the transparent ones has each
    // channel scaled by 0.3 and lifted by 102 (40 % of 255), at most 255.
    static QImage washedOut(const QImage& glyph, const QColor& transparent);
    // The glyph with its transparent colour made see-through.
    static QImage transparent(const QImage& glyph, const QColor& transparent);

signals:
    void OnMouseEnter();
    void OnMouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor glyphTransparentColor() const;
    ControlFont ownFont() const;
    void setAndRepaint(QColor& member, const QColor& value);

    bool m_ShowFocusRect = false;
    int m_PenWidth = 2;
    int m_PenWidthDefault = 3;
    ControlFont m_FontOver;
    ControlFont m_FontDown;
    ControlFont m_FontFocus;
    QColor m_ColorBorder;
    QColor m_ColorBorderOver;
    QColor m_ColorBorderDown;
    QColor m_ColorBorderInactive;
    QColor m_ColorFocusRect;
    QColor m_ColorFocusRectOver;
    QColor m_ColorFocusRectDown;
    QColor m_ColorBg;
    QColor m_ColorOver;
    QColor m_ColorDown;
    QColor m_ColorInactive;
    QColor m_GlyphTransparentColor;
    TransparentMode m_GlyphTransparentMode = tmFixed;
    int m_RoundingX = 0;
    int m_RoundingY = 0;
    QImage m_Glyph;
    GlyphLayout m_Layout = blGlyphLeft;
    int m_Spacing = 4;
    bool m_hovered = false;
};
