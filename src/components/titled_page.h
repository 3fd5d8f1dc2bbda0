#pragma once

#include "components/empty_screen_wrapper.h"

class QVBoxLayout;

// A page on the page background with the back arrow and a title at its top; screens add their
// content below the title with addContent.
class TitledPage : public Empty_Screen_Wrapper
{
    Q_OBJECT

public:
    explicit TitledPage(const QString &title, QWidget *parent = nullptr);

    // Adds a widget under the title and the widgets added before it; the page takes ownership.
    void addContent(QWidget *widget);

private:
    QVBoxLayout *m_content;
};
