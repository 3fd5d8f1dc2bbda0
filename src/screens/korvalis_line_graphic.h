#pragma once

#include "common/result.h"
#include "components/titled_page.h"
#include "database/record_db_manager.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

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
class KorvalisLineGraphic : public TitledPage
{
    Q_OBJECT

public:
    explicit KorvalisLineGraphic(QWidget *parent = nullptr);
    ~KorvalisLineGraphic() override;

    // The working set: every record after opening, then the result of the last "Get Data".
    const QList<DBRecord> &records() const { return m_records; }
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
    void fillRecordsFromDB();
    void fillChannelFromDB();
    void fillTheFlPoints();

    void beginSelectedDate();
    void endSelectedDate();
    void fetchDBrecords();
    void openFilter();
    void chooseChannel(int index);
    void takeScreenShot();
    void openImageOnPC(const QString &file);

    // The points of the selected channel and value types, from the working set in its order.
    void rebuildPoints();
    void fitChartArea();
    void applyTheme();

    RecordDBManager m_database;
    QList<DBRecord> m_records;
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
