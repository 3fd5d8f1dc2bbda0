#pragma once

#include <QPushButton>

class QMenu;

// The home screen's language menu. Its face always reads "Dil Seçin" / "Choose Language" with a
// language icon, never the current language; its list has one entry per supported language,
// flag and name side by side.
class LanguageMenu : public QPushButton
{
    Q_OBJECT

public:
    explicit LanguageMenu(QWidget *parent = nullptr);

    QMenu *list() const { return m_list; }

Q_SIGNALS:
    void languagePicked(const QString &languageCode);

private:
    void openList();
    void applyTheme();

    QMenu *m_list;
};
