#pragma once

#include "apimodels/totalizer_endex_data.h"
#include "components/channel_values_page.h"

#include <QCoroTask>
#include <QList>

// The totalizer readings the logger keeps for the channels of one passive setup: read after the
// first frame, one line each, and sent back all together by Save. The screen stays open after a
// save and has no result.
class TotalizerScreen : public ChannelValuesPage
{
    Q_OBJECT

public:
    explicit TotalizerScreen(const QString &setupId, QWidget *parent = nullptr);

    const QString &setupId() const { return m_setupId; }
    // True while the readings are being read.
    bool isLoading() const { return m_loading; }

private:
    QCoro::Task<> getTotalizers();
    QCoro::Task<> save();

    QString m_setupId;
    QList<TotalizerEndexData> m_readings;
    bool m_loading = false;
};
