#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class StepHeader;

// A numbered sequence of steps with one header each and the content of the current step. Laid out
// horizontally, the headers stand in a row with the content below them; vertically, they stand in a
// column with the content opened under the current step's header.
//
// Steps before the current one are complete: they show a tick and only they react to a click or to
// Space, so the user can go back to any earlier step but never jump forward. Each header is a button
// named after its step for assistive technology, with its position and state as its description.
class Stepper : public QWidget
{
    Q_OBJECT

public:
    enum class Orientation { Horizontal, Vertical };

    explicit Stepper(QWidget *parent = nullptr);

    // One header per title, in order; keeps the current step.
    void setTitles(const QStringList &titles);
    int count() const { return int(m_headers.size()); }

    int currentStep() const { return m_currentStep; }
    void setCurrentStep(int step);

    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation);

    // What the current step shows; the stepper takes ownership and deletes the previous content later.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    // Follows the theme's brightness.
    void setDark(bool dark);

Q_SIGNALS:
    // A complete step's header was clicked.
    void stepTapped(int step);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // How far the content of a vertical stepper stands in from its left edge.
    int contentIndent() const;
    void arrange();
    void updateHeaders();

    QList<StepHeader *> m_headers;
    QPointer<QWidget> m_content;
    QBoxLayout *m_layout;
    int m_currentStep = 0;
    Orientation m_orientation = Orientation::Horizontal;
    bool m_dark = false;
};
