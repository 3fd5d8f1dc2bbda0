#pragma once

#include <QAccessibleWidget>

// An accessible interface whose children are a list of widgets the subclass gives. Every index is
// checked against the list as it is at the moment of the question: a client that asked for the
// count before the list shrank gets no child rather than a read past the list's end.
class AccessibleContainer : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

protected:
    virtual QWidgetList accessibleChildren() const = 0;
};
