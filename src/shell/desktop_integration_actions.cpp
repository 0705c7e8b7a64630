/*
 * Forwards the Options page's desktop commands to a DesktopIntegration and keeps shortcut check
 * boxes in step with their files. The removal commands are chained. Deleting the registration
 * first runs the plain removal, which logs any failure and shows the error log. Only a successful
 * removal asks the owner to end the program.
 */
#include "shell/desktop_integration_actions.h"

#include "shell/desktop_integration.h"

#include <QCheckBox>

DesktopIntegrationActions::DesktopIntegrationActions(const DesktopIntegration& integration,
                                                     ErrorSink& errors,
                                                     std::function<void()> showErrors,
                                                     std::function<std::string()> verbText,
                                                     QObject* parent)
    : QObject(parent), m_integration(integration), m_errors(errors),
      m_showErrors(std::move(showErrors)), m_verbText(std::move(verbText)) {}

void DesktopIntegrationActions::actSetAssocExecute() const {
    m_integration.Associate(m_verbText());
}

bool DesktopIntegrationActions::actUnAssocExecute() const {
    if (m_integration.Unassociate(m_errors))
        return true;
    m_showErrors();
    return false;
}

bool DesktopIntegrationActions::actDeleteRegKeysExecute() const {
    // A failed removal has already shown the error log, so no end of the program is asked for.
    if (!actUnAssocExecute())
        return false;
    emit endProgramAtOnce();
    return true;
}

void DesktopIntegrationActions::bindShortcutBox(QCheckBox* box,
                                                const std::string& folderName) const {
    const DesktopIntegration& integration = m_integration;
    // The lambda keeps a reference to the integration, which must outlive the box. Using this
    // object as the context drops the connection when it is destroyed.
    connect(box, &QCheckBox::toggled, this, [&integration, folderName](bool checked) {
        integration.ShortcutChecked(folderName, checked);
    });
    // This runs after connecting, so a present file turns an unchecked box on and fires toggled.
    // ShortcutChecked then finds the file present and touches nothing.
    box->setChecked(
        integration.ShortcutPresent(folderName, DesktopIntegration::shortcutFileName()));
}
