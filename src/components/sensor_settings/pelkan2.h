#pragma once

#include <QLabel>

// Stands in the form's place for the maker's Pelkan-2 probe, which has no settings of its own.
class Pelkan2 : public QLabel
{
    Q_OBJECT

public:
    explicit Pelkan2(QWidget *parent = nullptr);
};
