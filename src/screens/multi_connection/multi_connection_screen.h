#pragma once

#include "components/titled_page.h"

// The saved stations: manages many stations kept on this computer.
class MultiConnectionScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit MultiConnectionScreen(QWidget *parent = nullptr);
};
