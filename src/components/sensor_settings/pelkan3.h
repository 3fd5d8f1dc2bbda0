#pragma once

#include <QLabel>

// Stands in the form's place for the maker's Pelkan-3 probe, which has no settings of its own.
class Pelkan3 : public QLabel
{
    Q_OBJECT

public:
    explicit Pelkan3(QWidget *parent = nullptr);
};
