#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>
#include <functional>

class QMenu;

// The program's icon in the notification area, with its tool tip, popup menu and mouse
// events.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // The notification area's tool tip holds 64 characters with the terminating zero.
    static constexpr int MaxHintLength = 63;

    // What the notification area reports about the mouse on the icon.
    enum Message {
        MouseMove,
        LeftButtonDown,
        LeftButtonUp,
        LeftButtonDblClk,
        RightButtonDown,
        RightButtonUp,
        RightButtonDblClk,
        MiddleButtonDown,
        MiddleButtonUp,
        MiddleButtonDblClk,
    };

    explicit TTrayIcon(QObject* parent = nullptr);
    ~TTrayIcon() override;

    const QString& Hint() const { return m_Hint; }
    void setHint(const QString& value);
    bool ShowHint() const { return m_ShowHint; }
    void setShowHint(bool value);
    // A new icon shows with the next add or update.
    const QIcon& Icon() const { return m_Icon; }
    void setIcon(const QIcon& value) { m_Icon = value; }
    bool IconVisible() const { return m_IconVisible; }
    void setIconVisible(bool value);
    QMenu* PopupMenu() const { return m_PopupMenu; }
    void setPopupMenu(QMenu* value) { m_PopupMenu = value; }
    bool LeftPopup() const { return m_LeftPopup; }
    void setLeftPopup(bool value) { m_LeftPopup = value; }
    // Read by the owner when it starts: with it set, the main window is not shown.
    bool StartMinimized() const { return m_StartMinimized; }
    void setStartMinimized(bool value) { m_StartMinimized = value; }

    // Called by the owner once its properties are set: until then adding, removing and
    // updating do nothing; now the icon is added or removed as IconVisible says.
    void Loaded();

    virtual void AddIcon();
    virtual void RemoveIcon();
    virtual void UpdateIcon();

    // A report of the notification area, with the keyboard state and the cursor position.
    void handleMessage(Message message, Qt::KeyboardModifiers modifiers, const QPoint& position);

    // Whether a click on the icon can bring the window back: the desktop has a
    // notification area and the icon is in it.
    bool isAvailable() const { return m_IconVisible && m_trayAvailable(); }
    // Replaces the question to the desktop whether it has a notification area (tests).
    void setTrayAvailableProbe(std::function<bool()> probe) { m_trayAvailable = std::move(probe); }

    // What the notification area shows now.
    const QSystemTrayIcon& systemIcon() const { return m_tray; }

signals:
    void OnClick();
    void OnDblClick();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);

private:
    void fillRecord();
    void showPopup(const QPoint& position);
    void activated(QSystemTrayIcon::ActivationReason reason);

    QString m_Hint;
    bool m_ShowHint = false;
    QIcon m_Icon;
    bool m_IconVisible = true;
    QMenu* m_PopupMenu = nullptr;
    bool m_LeftPopup = false;
    bool m_StartMinimized = false;
    bool m_loading = true;
    bool m_leftDown = false;
    std::function<bool()> m_trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    QSystemTrayIcon m_tray;
};
