#pragma once

#include "apimodels/gate_controller_module.h"
#include "apimodels/gate_controller_module_detail.h"

#include <QWidget>

#include <optional>

// The opening of a gate: on the left the gate, a black panel with the module's name at its top
// that fills with blue from the bottom as the gate opens; on its right a slim gauge filled to the
// same height, a dot on the fill, and the percentage under it. The gauge moves under the gate when
// the two do not fit side by side. The percentage comes from the levels of the live state and is
// limited to 0..100; a gate without travel (maximum equal to minimum) draws empty with "%-".
class PercentageRectangle : public QWidget
{
    Q_OBJECT

public:
    PercentageRectangle(
        const GateControllerModuleDetail &detail, const GateControllerModule &module, QWidget *parent = nullptr);

    void setGate(const GateControllerModuleDetail &detail, const GateControllerModule &module);

    // The drawn fill in percent (0..100), none when it is undefined.
    std::optional<double> fillPercent() const { return m_percent; }
    // The text under the gauge: "%" and the percentage with one decimal.
    QString percentText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Whether the gauge stands beside the gate at this width.
    bool sideBySide(int width) const;
    int gaugeColumnWidth() const;
    int textHeight() const;

    std::optional<double> m_percent;
    QString m_name;
};
