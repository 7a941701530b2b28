/*
 * Shows alerts and the save dialog through Qt unless another presenter has been installed. Callers
 * fetch the current presenter and call it; the Qt one builds a dialog from the request, runs it in
 * a nested event loop and turns the outcome into an item number or a path. What lasts between
 * calls is the pointer to the installed presenter, which is borrowed, so whoever installs one
 * keeps it alive.
 */
#include "HostDialogs.h"

#include "HostApp.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace Host {
namespace {

// The window an alert belongs to: the active one, else the front visible window.
QWidget* ParentWindow()
{
    // Null while no window of the application has the focus, hence the search below.
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow() && !w->isMinimized()) {
            return w;
        }
    }
    return nullptr;
}

class QtPresenter final : public DialogPresenter {
public:
    std::int16_t PresentAlert(const AlertRequest& request) override
    {
        EnsureApplication();
        // With a parent, the box opens centred on it; for the main-screen position it
        // opens centred on the screen.
        QWidget* parent = request.position == kHostAlertOnMainScreen ? nullptr : ParentWindow();
        QMessageBox box(parent);
        switch (request.type) {
        case kHostStopAlert:
            box.setIcon(QMessageBox::Critical);
            break;
        case kHostNoteAlert:
            box.setIcon(QMessageBox::Information);
            break;
        case kHostCautionAlert:
            box.setIcon(QMessageBox::Warning);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        box.setWindowTitle(QApplication::applicationDisplayName());
        box.setWindowModality(Qt::ApplicationModal);
        box.setText(QString::fromStdString(request.message));
        box.setInformativeText(QString::fromStdString(request.explanation));
        std::vector<QPushButton*> buttons;
        // buttons and items run in parallel, so items needs an entry for each button. Items 1, 3,
        // 2 get the accept, destructive and reject roles; Qt orders the buttons on screen by role,
        // not by their place in the request.
        for (size_t i = 0; i < request.buttons.size(); ++i) {
            const std::int16_t item = request.items[i];
            const auto role = item == kHostAlertOKItem       ? QMessageBox::AcceptRole
                              : item == kHostAlertCancelItem ? QMessageBox::RejectRole
                                                             : QMessageBox::DestructiveRole;
            QPushButton* b = box.addButton(QString::fromStdString(request.buttons[i]), role);
            buttons.push_back(b);
            if (item == request.defaultItem) box.setDefaultButton(b);
            if (item == request.cancelItem) box.setEscapeButton(b);
        }
        box.exec();
        // The press is traced by comparing button pointers, because the value exec() returns does
        // not identify a custom button.
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (box.clickedButton() == buttons[i]) return request.items[i];
        }
        // Reached when the box closed with no button recorded. With no cancel item and default
        // item 1 the answer is 1; with neither it is 0.
        return request.cancelItem != 0 ? request.cancelItem : request.defaultItem;
    }

    std::optional<std::string> PresentSave(const SaveRequest& request) override
    {
        EnsureApplication();
        QFileDialog dialog(ParentWindow(), QString::fromStdString(request.windowTitle));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setWindowModality(Qt::ApplicationModal);
        if (!request.defaultName.empty()) {
            dialog.selectFile(QString::fromStdString(request.defaultName));
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().first().toStdString();
    }
};

// Holds no Qt objects, so it can be constructed before the application object exists; its methods
// ensure that object themselves.
QtPresenter gQtPresenter;
DialogPresenter* gPresenter = nullptr;

}  // namespace

// The returned pointer may be null, meaning Qt's presenter was in use; passing it back here
// restores that state.
DialogPresenter* SetDialogPresenter(DialogPresenter* presenter)
{
    DialogPresenter* previous = gPresenter;
    gPresenter = presenter;
    return previous;
}

DialogPresenter& CurrentDialogPresenter()
{
    return gPresenter ? *gPresenter : gQtPresenter;
}

}  // namespace Host
