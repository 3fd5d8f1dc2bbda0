// The bounded wait of the tests (support/task_wait.h): what a wait that runs out leaves behind. A
// wait that runs out fails its test; here each does so on purpose, as an expected failure.

#include "support/task_wait.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFuture>
#include <QPromise>
#include <QTest>

#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// A task that ends when its promise is finished, with the number it is given.
QCoro::Task<int> numberWhenFinished(QFuture<void> finished, int number)
{
    co_await finished;
    co_return number;
}

// What a Reader saw, shared with the test so that it can still be read once the reader is gone.
struct Seen
{
    bool readerGone = false;
    // Whether the reader's coroutine went on after its reader had gone.
    bool resumedAfterItsReader = false;
    int reads = 0;
};

// An object of the test whose coroutine touches it after its wait.
class Reader
{
public:
    explicit Reader(std::shared_ptr<Seen> seen)
        : m_seen(std::move(seen))
    { }
    ~Reader() { m_seen->readerGone = true; }

    QCoro::Task<> readWhenFinished(QFuture<void> finished)
    {
        // Known before the wait: the reader may be gone when the wait ends.
        const std::shared_ptr<Seen> seen = m_seen;
        co_await finished;
        seen->resumedAfterItsReader = seen->readerGone;
        ++m_reads;
        seen->reads = m_reads;
    }

private:
    std::shared_ptr<Seen> m_seen;
    int m_reads = 0;
};

} // namespace

class TestTaskWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A loop whose tasks never end fails once, within its one bound, instead of one bound a turn;
    // a task that ended meanwhile is still taken after the deadline has passed.
    void loopWaitsShareOneDeadline()
    {
        std::vector<std::unique_ptr<QPromise<void>>> promises;
        std::vector<QCoro::Task<int>> tasks;
        for (int number = 1; number <= 4; ++number) {
            promises.push_back(std::make_unique<QPromise<void>>());
            promises.back()->start();
            tasks.push_back(numberWhenFinished(promises.back()->future(), number));
        }
        // The last task ends while the first is waited for.
        promises.back()->finish();

        QList<int> numbers;
        QElapsedTimer clock;
        clock.start();
        TaskWait::Deadline deadline(500ms);
        QEXPECT_FAIL("", "the first task never ends", Continue);
        for (QCoro::Task<int> &task : tasks) {
            numbers.append(WAIT_FOR_TASK_BY(std::move(task), deadline));
        }
        const auto spent = std::chrono::milliseconds(clock.elapsed());

        QCOMPARE(numbers, (QList<int> { 0, 0, 0, 4 }));
        QVERIFY(deadline.hasRunOut());
        QVERIFY2(spent >= deadline.bound(), QByteArray::number(qint64(spent.count())));
        // Three bounds, one for each task that never ends, without the shared deadline.
        QVERIFY2(spent < 2 * deadline.bound(), QByteArray::number(qint64(spent.count())));
        for (const std::unique_ptr<QPromise<void>> &promise : promises) {
            promise->finish();
        }
    }

    // The coroutine of a wait that ran out goes on later, over the object it was kept with, which
    // the test has let go of meanwhile: the object goes only once the coroutine has ended.
    void timedOutWaitKeepsWhatItsCoroutineTouches()
    {
        const auto seen = std::make_shared<Seen>();
        QPromise<void> promise;
        promise.start();
        {
            auto reader = std::make_shared<Reader>(seen);
            QEXPECT_FAIL("", "the read is let go on before it ends", Continue);
            WAIT_FOR_TASK_WITH_TIMEOUT(TaskWait::keeping(reader->readWhenFinished(promise.future()), reader), 50ms);
        }
        QVERIFY(!seen->readerGone);

        promise.finish();
        QTRY_COMPARE_WITH_TIMEOUT(seen->reads, 1, 20'000);
        QVERIFY(!seen->resumedAfterItsReader);
        QVERIFY(seen->readerGone);
    }
};

QTEST_GUILESS_MAIN(TestTaskWait)
#include "tst_task_wait.moc"
