#pragma once

#include <QList>
#include <QWidget>

class ColorThemeSelector;
class FunctionItem;
class LanguageMenu;
class QFrame;
class QLabel;
class QScrollArea;

// The home screen: the three operation cards, the language menu and the Light/Dark control.
// It is always the only screen on the navigation stack.
class Choose_Function_Screen : public QWidget
{
    Q_OBJECT

public:
    explicit Choose_Function_Screen(QWidget *parent = nullptr);

    // The flag beside the language menu: Turkish until the saved language has been read.
    QString selectedFlag() const { return m_selectedFlag; }
    QList<FunctionItem *> cards() const { return m_cards; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static void refillNameTables();
    void showSavedFlag();
    void pickLanguage(const QString &languageCode);
    void applyTheme();

    QString m_selectedFlag;
    QWidget *m_header;
    LanguageMenu *m_languageMenu;
    QLabel *m_flag;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_logo;
    QWidget *m_topGap;
    QFrame *m_operations;
    QList<FunctionItem *> m_cards;
    QWidget *m_bottomGap;
    ColorThemeSelector *m_themeSelector;
};
