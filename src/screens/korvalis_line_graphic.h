#pragma once

#include "components/titled_page.h"

// The line chart of one channel's downloaded records.
// For now only its title and back action.
class KorvalisLineGraphic : public TitledPage
{
    Q_OBJECT

public:
    explicit KorvalisLineGraphic(QWidget *parent = nullptr);
};
