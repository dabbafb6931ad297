// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Dialogs.h"
#include "platform/qt/HandlerGuard.h"
#include "settings/ConfigRec.h"

#include <QPushButton>
#include <QWidget>

#include <initializer_list>

class QFrame;

namespace app {

class Wizard;

// One page of the wizard: a top-level window without title-bar buttons, created hidden at
// start-up and kept until the program ends.
class WizardPage : public QWidget {
    Q_OBJECT

public:
    WizardPage(Wizard& wizard, const QString& objectName, const QString& caption, QSize outerSize);

    // Run by the page flow each time it shows the page, never by window-system focus.
    virtual void FormActivate() {}

    // The client area for an outer window size of the original platform, whose frame took
    // 8 pixels across and 27 down (border and caption).
    static QSize clientSizeFor(QSize outerSize);

protected:
    struct ButtonSpec {
        const char* objectName;
        const char* caption;
    };

    // The button panel `Panel1`: buttons of 75 x 25 at top 8 and left 8, 96, 184, in Arial
    // bold 13 pixels. Created first, so it leads the tab order.
    QFrame* addButtonPanel(QPoint topLeft, int width, std::initializer_list<ButtonSpec> buttons);
    QPushButton* button(const char* objectName) const;

    template <typename Page> void onClick(const char* buttonName, void (Page::*handler)())
    {
        platform::connectGuarded(button(buttonName), &QPushButton::clicked,
                                 static_cast<Page*>(this), handler, dialogs());
    }

    Wizard& wizard() const { return wizard_; }
    platform::Dialogs& dialogs() const;
    settings::TConfigRec& config() const;

    // Hides this page and shows the next one, or the previous one, in the wizard's order.
    // Each Next or Back handler ends with one of these.
    void moveToNext();
    void moveToPrevious();
    // Asks the application to end; nothing is saved.
    void quit();
    void showAlert(const QString& text);

private:
    Wizard& wizard_;
};

} // namespace app
