#pragma once

#include "components/titled_page.h"

// Writes the station's downloaded records into an Excel workbook and lists its workbooks.
// For now only its title and back action.
class ExcelScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit ExcelScreen(QWidget *parent = nullptr);
};
