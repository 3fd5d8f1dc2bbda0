#pragma once

#include <QAccessibleWidget>

// A dialog or side menu laid over the screens, for assistive technology: role dialog (alert for
// an error dialog), modal, named by its title, with its texts and controls below it. Qt would give
// the layer a filler's role and no name, so a screen reader announced nothing when one opened.
class AccessibleOverlay : public QAccessibleWidget
{
public:
    explicit AccessibleOverlay(QWidget *overlay);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    // Tells assistive technology that the tree has gained the overlay; called once it shows, before
    // the focus moves into it.
    static void announceOpened(QWidget *overlay);
};
