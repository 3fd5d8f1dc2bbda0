#include "support/app_fixture.h"

#include "components/app_icons.h"
#include "components/empty_screen_wrapper.h"
#include "components/expansion_section.h"
#include "components/go_back_button.h"
#include "components/input_decoration.h"
#include "components/luvo_text_field_default.h"
#include "components/luvo_text_field_password.h"
#include "components/my_custom_scroll_behavior.h"
#include "components/navigator.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

class TestFormPieces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_app = std::make_unique<AppFixture>(); }

    void cleanup() { m_app.reset(); }

    // The field's action follows its text whatever changed it: keystrokes, assistive technology's
    // set-text, the screen. A correction the action writes itself is not handed back to it.
    void textFieldReportsEveryChange()
    {
        QStringList changes;
        LuvoTextFieldDefault *field = nullptr;
        field = new LuvoTextFieldDefault(QStringLiteral("Kullanıcı Adı"), QStringLiteral("Kullanıcı Adı"), {},
            [&changes, &field](const QString &text) {
                changes.append(text);
                if (text.contains(QLatin1Char(' '))) {
                    field->controller()->setText(QString(text).remove(QLatin1Char(' ')));
                }
            });
        m_app->navigator()->push(field);
        QLineEdit *edit = field->controller();
        QCOMPARE(field->findChild<QLabel *>(QStringLiteral("fieldLabel"))->text(), QStringLiteral("Kullanıcı Adı"));
        QCOMPARE(edit->placeholderText(), QStringLiteral("Kullanıcı Adı"));
        QCOMPARE(edit->accessibleName(), QStringLiteral("Kullanıcı Adı"));
        QCOMPARE(edit->height(), 53);

        QTest::keyClicks(edit, QStringLiteral("ab"));
        QCOMPARE(changes, (QStringList { QStringLiteral("a"), QStringLiteral("ab") }));

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible && accessible->editableTextInterface());
        accessible->editableTextInterface()->replaceText(0, 2, QStringLiteral("a b"));
        QCOMPARE(changes, (QStringList { QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("a b") }));
        QCOMPARE(edit->text(), QStringLiteral("ab"));

        edit->setText(QStringLiteral("set by the screen"));
        QCOMPARE(changes.constLast(), QStringLiteral("set by the screen"));
        QCOMPARE(changes.size(), 4);
        QCOMPARE(edit->text(), QStringLiteral("setbythescreen"));
    }

    // The icon at a field's end only decorates it: it is drawn, but assistive technology finds no
    // button in the field, which would have no name and do nothing when pressed.
    void suffixIconIsNoButton()
    {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        auto *field = new LuvoTextFieldDefault(QStringLiteral("Kullanıcı Adı"), QString(), QIcon(red));
        m_app->navigator()->push(field);
        AppFixture::settle();
        QLineEdit *edit = field->controller();
        QVERIFY(edit->findChildren<QAbstractButton *>().isEmpty());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible);
        for (int index = 0; index < accessible->childCount(); ++index) {
            QVERIFY(accessible->child(index)->role() != QAccessible::Button);
        }

        const QImage image = edit->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int redAtTheEnd = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = image.width() - 30; x < image.width(); ++x) {
                redAtTheEnd += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
            }
        }
        QCOMPARE(redAtTheEnd, 16 * 16);
    }

    // The label is the field's buddy, which would read "&" as a mnemonic marker and hide it.
    void labelShowsAnAmpersand()
    {
        const QString text = QStringLiteral("Cihaz IP & Host Adresi");
        auto *field = new LuvoTextFieldDefault(text, text);
        m_app->navigator()->push(field);
        QCOMPARE(field->label(), text);
        auto *shown = field->findChild<QLabel *>(QStringLiteral("fieldLabel"));
        // The same text in a label of its own, beside it.
        auto *plain = new QLabel(field);
        plain->setTextFormat(Qt::PlainText);
        plain->setText(text);
        plain->setFont(shown->font());
        plain->setStyleSheet(shown->styleSheet());
        plain->resize(shown->size());
        plain->show();
        QCOMPARE(shown->grab().toImage().convertToFormat(QImage::Format_ARGB32),
            plain->grab().toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void passwordIsHiddenUntilTheEyeIsPressed()
    {
        auto *field = new LuvoTextFieldPassword(QStringLiteral("Şifre"), QStringLiteral("Şifre"));
        m_app->navigator()->push(field);
        QLineEdit *edit = field->controller();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QVERIFY(field->isTextHidden());
        QCOMPARE(edit->displayText(), QStringLiteral("•••"));
        QCOMPARE(edit->text(), QStringLiteral("abc"));

        auto *eye = edit->findChild<QWidget *>(QStringLiteral("passwordVisibilityButton"));
        QVERIFY(eye);
        QVERIFY(!eye->accessibleName().isEmpty());
        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(!field->isTextHidden());
        QCOMPARE(edit->displayText(), QStringLiteral("abc"));
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(edit->displayText(), QStringLiteral("•••"));

        // Every new field starts hidden.
        field->visibilityToggle()->trigger();
        LuvoTextFieldPassword another(QStringLiteral("Şifre"));
        QVERIFY(another.isTextHidden());
    }

    void goBackClosesOneScreen()
    {
        auto *first = new QWidget;
        m_app->navigator()->push(first);
        auto *lonelyBack = new GoBackButton(first);
        // On the only screen there is nothing to go back to.
        QTest::mouseClick(lonelyBack, Qt::LeftButton);
        QCOMPARE(m_app->navigator()->currentScreen(), first);

        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        auto *back = new GoBackButton;
        layout->addWidget(back);
        QPointer<Empty_Screen_Wrapper> page = new Empty_Screen_Wrapper(column);
        m_app->navigator()->push(page);
        QCOMPARE(page->child(), column);
        QCOMPARE(back->accessibleName(), QStringLiteral("Geri"));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(m_app->navigator()->currentScreen(), first);
        AppFixture::settle();
        QVERIFY(page.isNull());
    }

    void pageBackgroundFollowsTheMode()
    {
        auto *page = new Empty_Screen_Wrapper(new QWidget);
        m_app->navigator()->push(page);
        AppFixture::settle();
        const auto background
            = [page] { return page->grab().toImage().pixelColor(page->width() / 2, page->height() / 2); };
        QCOMPARE(background(), m_app->theme().bgcolore());
        m_app->theme().isavalable(true);
        QCOMPARE(background(), QColor::fromRgba(0xFF010413));
    }

    void decorationsApply()
    {
        QLineEdit field;
        getDefaultTextFieldDecoration(QColor::fromRgba(0xFF60626B), QStringLiteral("Açıklama")).apply(&field);
        QCOMPARE(field.placeholderText(), QStringLiteral("Açıklama"));
        QCOMPARE(field.accessibleName(), QStringLiteral("Açıklama"));
        QCOMPARE(field.palette().color(QPalette::PlaceholderText), QColor::fromRgba(0xFF60626B));

        // The dropdown decoration is one object for the whole process.
        QCOMPARE(&defaultDropdownInputDecoration(), &defaultDropdownInputDecoration());
        QComboBox dropdown;
        dropdown.setAccessibleName(QStringLiteral("Sensör"));
        defaultDropdownInputDecoration().apply(&dropdown);
        QCOMPARE(dropdown.accessibleName(), QStringLiteral("Sensör"));
        QVERIFY(dropdown.styleSheet().contains(QStringLiteral("13px 10px 13px 10px")));
        QVERIFY(field.styleSheet().contains(QStringLiteral("16px 10px 16px 10px")));
    }

    // A section built open shows its content inside itself: no window of its own appears (and takes
    // the activation, and with it the keyboard focus, from the application's window).
    void sectionBuiltOpenMakesNoWindow_data()
    {
        QTest::addColumn<bool>("expanded");
        QTest::newRow("open") << true;
        QTest::newRow("closed") << false;
    }

    void sectionBuiltOpenMakesNoWindow()
    {
        QFETCH(bool, expanded);
        // Every window shown while the section is built.
        struct WindowWatch : QObject
        {
            QStringList shown;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *widget = qobject_cast<QWidget *>(watched);
                if (event->type() == QEvent::Show && widget && widget->isWindow()) {
                    shown.append(QString::fromLatin1(widget->metaObject()->className()));
                }
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        ExpansionSection section(QStringLiteral("Dosyalar"), &AppIcons::gear, expanded);
        qApp->removeEventFilter(&watch);
        QCOMPARE(watch.shown, QStringList());
        section.show();
        QCOMPARE(section.contentLayout()->parentWidget()->isVisible(), expanded);
        QCOMPARE(section.isExpanded(), expanded);
    }

    void mouseDragScrollsAndIsNotAClick()
    {
        MyCustomScrollBehavior behavior;
        qApp->installEventFilter(&behavior);

        auto *list = new QListWidget;
        for (int row = 0; row < 200; ++row) {
            list->addItem(QStringLiteral("row %1").arg(row));
        }
        m_app->navigator()->push(list);
        AppFixture::settle();
        QWidget *viewport = list->viewport();
        const QPoint start(viewport->width() / 2, viewport->height() - 20);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(viewport, start - QPoint(0, step * 30));
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(0, 300));
        QVERIFY(list->verticalScrollBar()->value() > 0);

        // A button inside a scroll view still clicks; dragged, it scrolls the view instead.
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        auto *button = new QPushButton(QStringLiteral("button"));
        button->setFixedHeight(60);
        layout->addWidget(button);
        layout->addSpacing(3000);
        auto *scroll = new QScrollArea;
        scroll->setWidget(column);
        scroll->setWidgetResizable(true);
        m_app->navigator()->push(scroll);
        AppFixture::settle();
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);

        const QPoint onButton = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, onButton);
        for (int step = 1; step <= 5; ++step) {
            QTest::mouseMove(button, onButton - QPoint(0, step * 20));
        }
        QTest::mouseRelease(button, Qt::LeftButton, {}, onButton - QPoint(0, 100));
        QCOMPARE(clicks, 1);
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        QVERIFY(!button->isDown());

        // Text inputs keep their own drag, which selects text.
        auto *edit = new QLineEdit(QStringLiteral("some text to select"));
        m_app->navigator()->push(edit);
        AppFixture::settle();
        QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
        QTest::mouseMove(edit, QPoint(edit->width() - 5, edit->height() / 2));
        QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
        QVERIFY(edit->hasSelectedText());
        qApp->removeEventFilter(&behavior);
    }

private:
    std::unique_ptr<AppFixture> m_app;
};

QTEST_MAIN(TestFormPieces)
#include "tst_form_pieces.moc"
