#pragma once

#include "common/result.h"
#include "components/titled_page.h"
#include "database/record_db_manager.h"
#include "database/record_file_worker.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

class DatePickField;
class LineChartView;
class QComboBox;
class ResponsiveRow;
class QPushButton;
class QScrollArea;

// The line chart of one channel of the connected station, from its local record database: the
// channel, the value types and a date range are chosen above the chart, and the chart can be
// saved as an image. Opened without arguments from the records screen; the station is the one
// whose settings the connected-device holder carries.
//
// The working set of the chart is the whole record file at opening and the range of the last
// "Get Data" after it, but it is never held: every choice reads the records it draws (the chosen
// channel's, of the chosen value types, in the range). A working set of a few thousand records is
// read at once; a larger one on the record file's worker, and the chart takes the points when they
// come. A choice made while an earlier one is read wins over it.
class KorvalisLineGraphic : public TitledPage
{
    Q_OBJECT

public:
    explicit KorvalisLineGraphic(QWidget *parent = nullptr);
    ~KorvalisLineGraphic() override;

    // The range of the working set, in whole seconds: none for every record (before the first
    // "Get Data").
    std::optional<std::pair<qint64, qint64>> range() const { return m_range; }
    // True while records are read for the chart.
    bool isReading() const { return m_reading > 0; }
    // The channels that had records at opening, in the order of their first record.
    const QList<DBChannel> &channels() const { return m_channels; }
    // An index into channels(); -1 until the channels are known.
    int selectedChannel() const { return m_selectedChannel; }
    const QList<int> &selectedValueTypes() const { return m_selectedValueTypes; }
    LineChartView *chart() const { return m_chart; }

    // Writes the image as JPEG into the folder as "graphic_yyyy_MM_dd_HH_mm_ss.jpeg" after the given
    // local time. A file of that name is never replaced: a second image within the same second gets
    // "_2" before the extension, a third "_3", and so on. Gives the path written.
    static Result<QString> writeImage(const QImage &image, const QString &folder, const QDateTime &localTime);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void createFolder();
    void initGraphData();
    // Finds the channels that have records, selects the first and draws its daily averages.
    QCoro::Task<> fillChannelFromDB();

    void beginSelectedDate();
    void endSelectedDate();
    void fetchDBrecords();
    void openFilter();
    void chooseChannel(int index);
    void takeScreenShot();
    void openImageOnPC(const QString &file);

    // Runs `read` with the record file at once while the range (every record when none) holds few
    // records, else on the worker.
    template <typename Read>
    QCoro::Task<std::invoke_result_t<Read &, RecordDBManager &>> readRecords(
        std::optional<std::pair<qint64, qint64>> range, Read read);
    // The points of the selected channel and value types from the working set.
    void rebuildPoints();
    // The same from the range (none: every record), which becomes the working set's when
    // `newWorkingSet` is set and the read succeeds.
    QCoro::Task<> readPoints(std::optional<std::pair<qint64, qint64>> range, bool newWorkingSet);
    void fitChartArea();
    void applyTheme();

    // The file at once for small reads, and its worker for large ones.
    RecordDBManager m_database;
    std::optional<RecordFileWorker> m_file;
    std::optional<std::pair<qint64, qint64>> m_range;
    // Reads under way, and the number of the latest choice whose points are awaited.
    int m_reading = 0;
    int m_pointsRequest = 0;
    QList<DBChannel> m_channels;
    int m_selectedChannel = -1;
    QList<int> m_selectedValueTypes { 4 };

    ResponsiveRow *m_dateRow = nullptr;
    // The start, end and "Get Data" columns of the date row.
    QList<QWidget *> m_dateColumns;
    DatePickField *m_startField;
    DatePickField *m_endField;
    QPushButton *m_getDataButton;
    QPushButton *m_filterButton;
    QComboBox *m_channelDropdown;
    QScrollArea *m_strip;
    QWidget *m_chartArea;
    LineChartView *m_chart;
    QPushButton *m_screenShotButton;
};
