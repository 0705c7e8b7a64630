#include "shell/main_tool_bar.h"

#include "shell/main_actions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace {

QToolButton* toolButton(QAction* action, const char* name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    return button;
}

} // namespace

MainToolBar::MainToolBar(MainActions& a, QWidget* parent) : QWidget(parent) {
    setObjectName("pnMenu");
    btnAddFiles = toolButton(a.actAddFiles, "btnAddFiles", this);
    btnRemoveSelected = toolButton(a.actRemoveSelected, "btnRemoveSelected", this);
    btnLoadPreset = toolButton(a.actLoadPreset, "btnLoadPreset", this);
    btnSavePreset = toolButton(a.actSavePreset, "btnSavePreset", this);
    btnSwitchMode = toolButton(a.actSwitchMode, "btnSwitchMode", this);
    btnEncode2 = toolButton(a.actEncode, "btnEncode2", this);
    btnReencode = toolButton(a.actReencode, "btnReencode", this);
    btnLoadFileList = toolButton(a.actLoadFileList, "btnLoadFileList", this);
    btnSaveFileList = toolButton(a.actSaveFileList, "btnSaveFileList", this);
    lblLame = new QLabel("LAME :", this);
    lblLame->setObjectName("lblLame");
    imgLameLogo = new QLabel(this);
    imgLameLogo->setObjectName("imgLameLogo");
    const std::pair<QToolButton*, QStyle::StandardPixmap> icons[] = {
        {btnAddFiles, QStyle::SP_FileDialogNewFolder},
        {btnRemoveSelected, QStyle::SP_TrashIcon},
        {btnLoadPreset, QStyle::SP_DialogOpenButton},
        {btnSavePreset, QStyle::SP_DialogSaveButton},
        {btnLoadFileList, QStyle::SP_DialogOpenButton},
        {btnSaveFileList, QStyle::SP_DialogSaveButton}};
    for (const auto& [button, icon] : icons) {
        button->defaultAction()->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    for (QToolButton* button : {btnSwitchMode, btnEncode2, btnReencode})
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{btnLoadFileList, btnSaveFileList, lblLame, imgLameLogo})
        hidden->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             btnAddFiles, btnRemoveSelected, btnLoadFileList, btnSaveFileList, btnLoadPreset,
             btnSavePreset, btnSwitchMode, btnEncode2, btnReencode})
        layout->addWidget(widget);
    layout->addStretch(1);
    layout->addWidget(lblLame);
    layout->addWidget(imgLameLogo);
}
