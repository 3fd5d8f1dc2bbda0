#pragma once

#include <QObject>

#include <chrono>
#include <functional>

class QTimer;

// Makes the items of a long list a few at a time: the first ones at once, the rest within a small
// budget at each turn of the event loop, so that the window is laid out, drawn and answers the user
// between them instead of standing still until the last one is made.
class PacedBuilder : public QObject
{
    Q_OBJECT

public:
    using MakeItem = std::function<void(qsizetype index)>;

    // The time spent making items at one turn of the event loop: well within a frame.
    static constexpr std::chrono::milliseconds budget { 6 };

    explicit PacedBuilder(QObject *parent = nullptr);

    // Makes items 0 to count - 1 in order: at least `first` of them now, the rest later. Stops any
    // making under way first.
    void start(qsizetype count, MakeItem make, qsizetype first);
    // Makes no more items.
    void stop();
    // True while items are left to make.
    bool isBusy() const { return m_made < m_count; }

private:
    void makeItems(qsizetype atLeast);

    QTimer *m_timer;
    MakeItem m_make;
    qsizetype m_count = 0;
    qsizetype m_made = 0;
    // Counts stops: an item whose making stopped or restarted the builder ends the turn it was made in.
    quint64 m_run = 0;
};
