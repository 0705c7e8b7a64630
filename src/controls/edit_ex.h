#pragma once

#include <QLineEdit>

// A single-line edit box that can align its text, takes another background colour while
// it has the focus, and can pass the focus on with Enter.
class TEditEx : public QLineEdit {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };

    explicit TEditEx(QWidget* parent = nullptr);

    TAlignment Alignment() const { return m_Alignment; }
    void setAlignment(TAlignment value);
    // Background while focused; a new box takes its own colour.
    QColor ColorOnEnter() const { return m_ColorOnEnter; }
    void setColorOnEnter(const QColor& value) { m_ColorOnEnter = value; }
    // Enter moves the focus to the next control (Shift+Enter: the previous one).
    bool TabOnEnter() const { return m_TabOnEnter; }
    void setTabOnEnter(bool value) { m_TabOnEnter = value; }

    QColor color() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setColor(const QColor& color);

    TAlignment m_Alignment = taLeftJustify;
    QColor m_ColorOnEnter;
    bool m_TabOnEnter = false;
    QColor m_colorBeforeEnter;
};
