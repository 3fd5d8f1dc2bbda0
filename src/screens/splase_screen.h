#pragma once

#include <QWidget>

#include <chrono>

class QLabel;
class QTimer;

// The first screen: the logo on an empty page. After the delay it replaces the whole navigation
// stack with the home screen, so nothing remains to go back to.
class Splase_Screen : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultDelay { 1000 };

    explicit Splase_Screen(std::chrono::milliseconds delay = defaultDelay, QWidget *parent = nullptr);

    std::chrono::milliseconds delay() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showHome();
    void fitLogo();

    QTimer *m_timer;
    QLabel *m_logo;
};
