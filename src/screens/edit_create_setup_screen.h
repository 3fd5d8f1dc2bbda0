#pragma once

#include "components/titled_page.h"

#include <QCoroTask>

class QPushButton;
class Stepper;

// The five-step wizard that builds a new measurement setup or changes one the logger has. The document,
// the mode and the snapshot live in the application's DeviceSetupNotifier, which the caller prepares
// before pushing the wizard; the steps read and change the document only there, and nothing reaches
// the logger before Confirm on the last step creates (at once) or updates (after a question) the setup.
//
// When the logger has taken the document the wizard emits saved() and closes; the back arrow closes it
// without a signal, leaving the holder as it was.
class EditCreateSetupScreen : public TitledPage
{
    Q_OBJECT

public:
    // The window width from which the step headers stand in a row; below it they stand in a column.
    static constexpr int horizontalStepperWidth = 830;
    static constexpr int stepCount = 5;

    explicit EditCreateSetupScreen(const QString &title, QWidget *parent = nullptr);

    int currentStep() const { return m_currentStep; }
    Stepper *stepper() const { return m_stepper; }
    // True while a request of the wizard runs.
    bool isBusy() const { return m_busy; }

    // The content of a step, 0 to 4, made anew.
    static QWidget *createStep(int index);

    // Reads the logger's key/value table files into the holder, behind the loading dialog; after the
    // first frame.
    QCoro::Task<> getDeviceKeyValueTableFiles();
    void goBack();
    // Next on steps 0 to 3, Confirm on the last one.
    void goForward();
    void goToStep(int index);

protected:
    void showEvent(QShowEvent *event) override;

Q_SIGNALS:
    // The logger created or updated the setup; the wizard is closing.
    void saved();

private:
    void confirm();
    QCoro::Task<> sendSetup(bool update);
    void showStep();
    QWidget *stepControls();
    void updateOrientation();
    void retranslate();
    void applyTheme();
    bool isShown() const;

    Stepper *m_stepper;
    int m_currentStep = 0;
    bool m_busy = false;
};
