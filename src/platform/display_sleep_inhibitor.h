#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// Keeps the computer's display from going to sleep, for as long as a video plays.
class DisplaySleepInhibitor
{
public:
    // Keeps the display awake while it lives. Holds are independent: the display may sleep again
    // once every hold is gone.
    class Hold
    {
    public:
        virtual ~Hold();

    protected:
        Hold() = default;

    private:
        Q_DISABLE_COPY_MOVE(Hold)
    };

    virtual ~DisplaySleepInhibitor();

    // `reason` is shown by desktops that list what keeps them awake. Where the system cannot be
    // asked, the hold does nothing (a diagnostic line says why); playing goes on regardless.
    virtual std::unique_ptr<Hold> keepDisplayAwake(const QString &reason) = 0;

protected:
    DisplaySleepInhibitor() = default;

private:
    // An implementation is used through this interface only: a copy would be sliced.
    Q_DISABLE_COPY_MOVE(DisplaySleepInhibitor)
};
