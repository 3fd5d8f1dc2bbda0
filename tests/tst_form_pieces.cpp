/*
 * Drives the application's form pieces through real widgets and checks what a user or assistive
 * technology would meet: text and password fields, the back button and page wrapper, input
 * decorations, the expansion section, the icon caches, the palette-sharing style, the paginated
 * table and the drag-to-scroll filter. Each test function gets a new AppFixture from init and
 * loses it in cleanup, and screens are shown by pushing them onto the fixture's navigator. Most
 * checks act through QTest key and mouse events or the accessibility interface, then compare text,
 * widget state or grabbed pixels. The pixel checks compare a grab against a reference drawn
 * another way in the same run, not against stored images. Data-driven tests pair a _data function
 * that adds rows with a body that QFETCHes them.
 */
#include "support/app_fixture.h"
#include "support/checked_child.h"
#include "support/contrast.h"

#include "components/app_icons.h"
#include "components/dashboard/status_icons.h"
#include "components/empty_screen_wrapper.h"
#include "components/expansion_section.h"
#include "components/go_back_button.h"
#include "components/input_decoration.h"
#include "components/logo_image.h"
#include "components/luvo_text_field_default.h"
#include "components/luvo_text_field_password.h"
#include "components/my_custom_scroll_behavior.h"
#include "components/navigator.h"
#include "components/paged_table_model.h"
#include "components/paginated_table.h"
#include "components/shared_palette_style.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// Numbered rows in one column, enough for three pages.
class NumberedRows : public PagedTableModel
{
public:
    using PagedTableModel::PagedTableModel;

    // The table sees a fixed 25 rows whatever page it asks for; only the rows-per-page test uses
    // this model.
    int totalRowCount() const override { return 25; }
    int columnCount(const QModelIndex & = {}) const override { return 1; }

protected:
    // Numbers rows from 1 and ignores the column, since there is only one: row 0 shows 1 and row
    // 24 shows 25.
    QVariant valueAt(int row, int) const override { return row + 1; }
};

} // namespace

// QTEST_MAIN runs each private slot as one test; Qt calls init before and cleanup after every test
// function and every data row.
class TestFormPieces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new fixture per test, so no theme change or pushed screen from one test is seen by the
    // next.
    void init() { m_app = std::make_unique<AppFixture>(); }

    // Releases the fixture before the next test builds its own in init.
    void cleanup() { m_app.reset(); }

    // The field's action follows its text whatever changed it: keystrokes, assistive technology's
    // set-text, the screen. A correction the action writes itself is not handed back to it.
    void textFieldReportsEveryChange()
    {
        QStringList changes;
        // Declared before it is assigned because the callback captures it by reference; the
        // callback can only use it once the constructor below has returned and the pointer is
        // stored.
        LuvoTextFieldDefault *field = nullptr;
        // The arguments are the label, the placeholder, an empty suffix-icon painter (the slot
        // suffixIconIsNoButton fills) and the change callback.
        field = new LuvoTextFieldDefault(QStringLiteral("Kullanıcı Adı"), QStringLiteral("Kullanıcı Adı"), {},
            [&changes, &field](const QString &text) {
                changes.append(text);
                // The callback strips spaces by writing the text back into the field; the checks
                // below show that write-back is not reported again, so "a b" yields one entry
                // while the field ends up holding "ab".
                if (text.contains(QLatin1Char(' '))) {
                    field->controller()->setText(QString(text).remove(QLatin1Char(' ')));
                }
            });
        m_app->navigator()->push(field);
        QLineEdit *edit = field->controller();
        QCOMPARE(CHECKED_CHILD(field, QLabel, "fieldLabel")->text(), QStringLiteral("Kullanıcı Adı"));
        QCOMPARE(edit->placeholderText(), QStringLiteral("Kullanıcı Adı"));
        QCOMPARE(edit->accessibleName(), QStringLiteral("Kullanıcı Adı"));
        // The field's edit box keeps a fixed height of 53 px.
        QCOMPARE(edit->height(), 53);

        // keyClicks types one character at a time, so the callback sees each intermediate text:
        // "a", then "ab".
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QCOMPARE(changes, (QStringList { QStringLiteral("a"), QStringLiteral("ab") }));

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible && accessible->editableTextInterface());
        // Replaces characters 0 to 2, the whole "ab", the way a screen reader would; the field
        // must report this like a keystroke.
        accessible->editableTextInterface()->replaceText(0, 2, QStringLiteral("a b"));
        QCOMPARE(changes, (QStringList { QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("a b") }));
        // The callback's correction took effect, yet the list has no fourth entry for it.
        QCOMPARE(edit->text(), QStringLiteral("ab"));

        edit->setText(QStringLiteral("set by the screen"));
        QCOMPARE(changes.constLast(), QStringLiteral("set by the screen"));
        // Three earlier entries plus the programmatic set; the corrected "setbythescreen" is again
        // not appended.
        QCOMPARE(changes.size(), 4);
        QCOMPARE(edit->text(), QStringLiteral("setbythescreen"));
    }

    // The icon at a field's end only decorates it: it is drawn, but assistive technology finds no
    // button in the field, which would have no name and do nothing when pressed.
    void suffixIconIsNoButton()
    {
        // Returns a solid red square of the requested size, so every red pixel in the grab below
        // comes from the suffix icon.
        const auto red = [](const QColor &, int size) {
            QPixmap square(size, size);
            square.fill(Qt::red);
            return square;
        };
        auto *field = new LuvoTextFieldDefault(QStringLiteral("Kullanıcı Adı"), QString(), red);
        m_app->navigator()->push(field);
        AppFixture::settle();
        QLineEdit *edit = field->controller();
        // No button child of any kind, and the loop below also finds no accessible child with the
        // Button role.
        QVERIFY(edit->findChildren<QAbstractButton *>().isEmpty());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(accessible);
        for (int index = 0; index < accessible->childCount(); ++index) {
            QVERIFY(accessible->child(index)->role() != QAccessible::Button);
        }

        // Converted to ARGB32 so pixelColor returns exact channel values for the comparison with
        // pure red.
        const QImage image = edit->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int redAtTheEnd = 0;
        for (int y = 0; y < image.height(); ++y) {
            // Only the last 30 columns of the field are scanned, so the icon must sit entirely
            // within them.
            for (int x = image.width() - 30; x < image.width(); ++x) {
                redAtTheEnd += image.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
            }
        }
        // Exactly 256 red pixels: the painter must be asked for 16 px and its square drawn whole
        // and unblended inside that strip.
        QCOMPARE(redAtTheEnd, 16 * 16);
    }

    // The label is the field's buddy, which would read "&" as a mnemonic marker and hide it.
    void labelShowsAnAmpersand()
    {
        const QString text = QStringLiteral("Cihaz IP & Host Adresi");
        auto *field = new LuvoTextFieldDefault(text, text);
        m_app->navigator()->push(field);
        // label() returns the text as given, ampersand included.
        QCOMPARE(field->label(), text);
        auto *shown = CHECKED_CHILD(field, QLabel, "fieldLabel");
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

    // Typed text is masked until the eye is pressed, the eye toggles both ways, and the hidden
    // state belongs to each field.
    void passwordIsHiddenUntilTheEyeIsPressed()
    {
        auto *field = new LuvoTextFieldPassword(QStringLiteral("Şifre"), QStringLiteral("Şifre"));
        m_app->navigator()->push(field);
        QLineEdit *edit = field->controller();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QVERIFY(field->isTextHidden());
        // One mask character per typed character, while text() still returns the real input.
        QCOMPARE(edit->displayText(), QStringLiteral("•••"));
        QCOMPARE(edit->text(), QStringLiteral("abc"));

        // Unlike the suffix icon above, the eye is a child widget with an accessible name, because
        // pressing it does something.
        auto *eye = CHECKED_CHILD(edit, QWidget, "passwordVisibilityButton");
        QVERIFY(!eye->accessibleName().isEmpty());
        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(!field->isTextHidden());
        QCOMPARE(edit->displayText(), QStringLiteral("abc"));
        // A second click masks the text again.
        QTest::mouseClick(eye, Qt::LeftButton);
        QCOMPARE(edit->displayText(), QStringLiteral("•••"));

        // Every new field starts hidden.
        field->visibilityToggle()->trigger();
        // Built right after the first field was made visible through its toggle action, so a
        // hidden state here shows the state is per field and not shared; this uses the
        // one-argument constructor.
        LuvoTextFieldPassword another(QStringLiteral("Şifre"));
        QVERIFY(another.isTextHidden());
    }

    // Going back pops exactly one screen and does nothing when only one screen is shown.
    void goBackClosesOneScreen()
    {
        auto *first = new QWidget;
        m_app->navigator()->push(first);
        // A back button placed directly on the only screen.
        auto *lonelyBack = new GoBackButton(first);
        // On the only screen there is nothing to go back to.
        QTest::mouseClick(lonelyBack, Qt::LeftButton);
        // The click left the navigator unchanged.
        QCOMPARE(m_app->navigator()->currentScreen(), first);

        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        // Unparented until the layout puts it inside column, so the button finds its screen only
        // through the widget tree.
        auto *back = new GoBackButton;
        layout->addWidget(back);
        // QPointer becomes null when the wrapper is destroyed, letting the end of the test see
        // that the popped page was deleted.
        QPointer<Empty_Screen_Wrapper> page = new Empty_Screen_Wrapper(column);
        m_app->navigator()->push(page);
        QCOMPARE(page->child(), column);
        // The back button's accessible name is a fixed string, not taken from its screen.
        QCOMPARE(back->accessibleName(), QStringLiteral("Geri"));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(m_app->navigator()->currentScreen(), first);
        // Runs pending work before checking that the popped wrapper no longer exists.
        AppFixture::settle();
        QVERIFY(page.isNull());
    }

    void pageBackgroundFollowsTheMode()
    {
        // The wrapped child is an empty QWidget, so the centre pixel shows the wrapper's own
        // background.
        auto *page = new Empty_Screen_Wrapper(new QWidget);
        m_app->navigator()->push(page);
        AppFixture::settle();
        const auto background
            = [page] { return page->grab().toImage().pixelColor(page->width() / 2, page->height() / 2); };
        // With the fixture's starting theme the background equals the theme's bgcolore().
        QCOMPARE(background(), m_app->theme().bgcolore());
        m_app->theme().isavalable(true);
        // isavalable(true), the call the rows-per-page test makes with its dark flag, gives this
        // fixed colour.
        QCOMPARE(background(), QColor::fromRgba(0xFF010413));
    }

    void decorationsApply()
    {
        QLineEdit field;
        // One call both configures a decoration object and applies it to the field: placeholder,
        // accessible name and placeholder colour in the palette all come from its two arguments.
        getDefaultTextFieldDecoration(QColor::fromRgba(0xFF60626B), QStringLiteral("Açıklama")).apply(&field);
        QCOMPARE(field.placeholderText(), QStringLiteral("Açıklama"));
        QCOMPARE(field.accessibleName(), QStringLiteral("Açıklama"));
        QCOMPARE(field.palette().color(QPalette::PlaceholderText), QColor::fromRgba(0xFF60626B));

        // The dropdown decoration is one object for the whole process.
        QCOMPARE(&defaultDropdownInputDecoration(), &defaultDropdownInputDecoration());
        // A name set before the decoration is applied must survive it.
        QComboBox dropdown;
        dropdown.setAccessibleName(QStringLiteral("Sensör"));
        defaultDropdownInputDecoration().apply(&dropdown);
        QCOMPARE(dropdown.accessibleName(), QStringLiteral("Sensör"));
        // The dropdown and text-field decorations differ in vertical padding, 13 px against 16 px,
        // checked as substrings of each widget's style sheet.
        QVERIFY(dropdown.styleSheet().contains(QStringLiteral("13px 10px 13px 10px")));
        QVERIFY(field.styleSheet().contains(QStringLiteral("16px 10px 16px 10px")));
    }

    // A section built open shows its content inside itself: no window of its own appears (and takes
    // the activation, and with it the keyboard focus, from the application's window).
    void sectionBuiltOpenMakesNoWindow_data()
    {
        // One row builds the section open and one closed, so both constructor paths are watched.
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
            // Class names of every top-level widget shown, so a failure names the window that
            // appeared.
            QStringList shown;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                auto *widget = qobject_cast<QWidget *>(watched);
                // Only Show events of widgets that are windows count; children becoming visible
                // inside the section are ignored.
                if (event->type() == QEvent::Show && widget && widget->isWindow()) {
                    shown.append(QString::fromLatin1(widget->metaObject()->className()));
                }
                // Returning false leaves every event delivered as usual.
                return false;
            }
        } watch;
        // Installed only around the constructor, so showing the section later is not watched.
        qApp->installEventFilter(&watch);
        ExpansionSection section(QStringLiteral("Dosyalar"), &AppIcons::gear, expanded);
        qApp->removeEventFilter(&watch);
        QCOMPARE(watch.shown, QStringList());
        section.show();
        // After the section is shown, its content area is visible exactly when it was built open.
        QCOMPARE(section.contentLayout()->parentWidget()->isVisible(), expanded);
        QCOMPARE(section.isExpanded(), expanded);
    }

    // An icon is drawn once per name, colour, size and variant and given again afterwards, so that
    // a screen made anew hands the toolkit the pixmap it already knows.
    void iconsDrawnOnce_data()
    {
        // Each row holds two pixmaps made at data time; whether they should be the same cache
        // entry is the third column.
        QTest::addColumn<QPixmap>("first");
        QTest::addColumn<QPixmap>("second");
        QTest::addColumn<bool>("same");
        const QColor red(0xF4, 0x43, 0x36);
        const QColor blue(0x1F, 0x58, 0xC7);
        // Identical requests must come back as the same cached pixmap.
        QTest::newRow("the same icon again") << AppIcons::gear(red, 24) << AppIcons::gear(red, 24) << true;
        QTest::newRow("another colour") << AppIcons::gear(red, 24) << AppIcons::gear(blue, 24) << false;
        QTest::newRow("another size") << AppIcons::gear(red, 24) << AppIcons::gear(red, 32) << false;
        // The boolean third argument picks one of two drawings, which must not share an entry.
        QTest::newRow("another variant") << AppIcons::chevron(red, 24, true) << AppIcons::chevron(red, 24, false)
                                         << false;
        QTest::newRow("another icon") << AppIcons::gear(red, 24) << AppIcons::gearOutline(red, 24) << false;
        // Two icon sets each have an icon called copy; their entries must be kept apart.
        QTest::newRow("an icon of the same name elsewhere")
            << AppIcons::copy(red, 24) << StatusIcons::copy(red, 24) << false;
        // A tinted resource picture is cached by path, colour and size just like a drawn icon.
        QTest::newRow("a tinted picture again")
            << AppIcons::tinted(QStringLiteral(":/assets/sun.png"), red, QSize(20, 20))
            << AppIcons::tinted(QStringLiteral(":/assets/sun.png"), red, QSize(20, 20)) << true;
        // Logos are cached per height, so 40 and 41 px are two entries.
        QTest::newRow("the logo at another height")
            << LogoImage::atHeight(LogoImage::lightLogo, 40) << LogoImage::atHeight(LogoImage::lightLogo, 41) << false;
    }

    void iconsDrawnOnce()
    {
        QFETCH(QPixmap, first);
        QFETCH(QPixmap, second);
        QFETCH(bool, same);
        QVERIFY(!first.isNull() && !second.isNull());
        // Equal cache keys mean the very same pixmap was handed back, not merely an equal copy.
        QCOMPARE(first.cacheKey() == second.cacheKey(), same);
        // Contents must also agree with the cache verdict, so pixmaps kept apart, such as the two
        // chevron variants, really look different.
        QCOMPARE(first.toImage() == second.toImage(), same);
    }

    // A palette of the same colours as one the style has drawn with is drawn with that one, whose
    // key names the frames the style keeps; its colour group stays the caller's.
    void stylePaletteSharedByColours()
    {
        SharedPaletteStyle style;
        QPalette first = QApplication::palette();
        first.setColor(QPalette::Button, Qt::red);
        QPalette same = QApplication::palette();
        same.setColor(QPalette::Button, Qt::red);
        // Two palettes built separately get different keys even with equal colours, so key
        // equality below comes from the style, not from Qt.
        QVERIFY(first.cacheKey() != same.cacheKey());
        // shared() looks palettes up by their colours and returns one palette for both.
        QCOMPARE(style.shared(same).cacheKey(), style.shared(first).cacheKey());

        QPalette other = first;
        other.setColor(QPalette::Button, Qt::blue);
        // Changing one colour selects another shared palette, which still carries the caller's
        // colours.
        QVERIFY(style.shared(other).cacheKey() != style.shared(first).cacheKey());
        QCOMPARE(style.shared(other).color(QPalette::Button), QColor(Qt::blue));

        same.setCurrentColorGroup(QPalette::Disabled);
        // The current colour group comes from the caller's palette even though the shared one is
        // reused.
        QCOMPARE(style.shared(same).currentColorGroup(), QPalette::Disabled);
    }

    // The tables' rows-per-page choice draws its arrow inside its rounded frame, in either theme and
    // focused or not: its four corners look alike.
    void rowsPerPageKeepsItsRoundedCorners_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("focused");
        for (const bool dark : { false, true }) {
            for (const bool focused : { false, true }) {
                // Four rows: light, light and focused, dark, dark and focused.
                QTest::addRow("%s%s", dark ? "dark" : "light", focused ? ", focused" : "") << dark << focused;
            }
        }
    }

    void rowsPerPageKeepsItsRoundedCorners()
    {
        QFETCH(bool, dark);
        QFETCH(bool, focused);
        // The theme is set before the table is built, so the table is drawn in that theme from the
        // start.
        m_app->theme().isavalable(dark);
        NumberedRows rows;
        auto *table = new PaginatedTable(&rows);
        m_app->navigator()->push(table);
        AppFixture::settle();
        auto *choice = CHECKED_CHILD(table, QComboBox, "rowsPerPage");
        if (focused) {
            choice->setFocus(Qt::TabFocusReason);
            // QTRY_VERIFY keeps processing events until focus arrives, since taking focus may wait
            // on window activation.
            QTRY_VERIFY(choice->hasFocus());
        }
        // Each corner mirrored onto the top left one. A rounded frame's curves are drawn a little
        // differently at each corner (up to 1.7:1 here); a button drawn over the frame differs far more.
        QWidget *window = choice->window();
        // Grabbed from the window, not the combo box, so anything drawn over the combo's area by
        // other widgets is in the image too.
        const QImage image = window->grab(QRect(choice->mapTo(window, QPoint(0, 0)), choice->size())).toImage();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        QStringList covered;
        // Only a 6 by 6 square at each corner is compared, which is where the rounding lies.
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 6; ++x) {
                const QColor topLeft = image.pixelColor(x, y);
                // Each pixel is mirrored into the other three corners: x=1, y=2 is compared with
                // (right-1, 2), (1, bottom-2) and (right-1, bottom-2).
                for (const auto &[corner, at] : { std::pair { "top right", QPoint(right - x, y) },
                         std::pair { "bottom left", QPoint(x, bottom - y) },
                         std::pair { "bottom right", QPoint(right - x, bottom - y) } }) {
                    const double ratio = contrastRatio(image.pixelColor(at), topLeft);
                    // A limit of 2.0 leaves room above the 1.7:1 seen between honest corners.
                    if (ratio > 2.0) {
                        covered.append(QStringLiteral("%1, %2 and %3 px from its corner: %4:1")
                                           .arg(QLatin1String(corner))
                                           .arg(x)
                                           .arg(y)
                                           .arg(ratio, 0, 'f', 2));
                    }
                }
            }
        }
        // The message lists every offending pixel and its ratio, so one run shows the whole
        // covered area.
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral(", "))));
    }

    // Widgets styled by a sheet look as the wrapped style draws them, the first of their colours and
    // the next one, which is drawn from what the first left in the toolkit's cache.
    void styledWidgetsLookAsBefore_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("enabled");
        // The dropdown sheet is the decoration's own sheet for QComboBox with a text colour
        // appended; the enabled and disabled rows share it.
        const QString dropdown = defaultDropdownInputDecoration().styleSheet(QStringLiteral("QComboBox"))
            + QStringLiteral(" QComboBox { color: #212121; }");
        QTest::newRow("drop-down") << QStringLiteral("combo") << dropdown << true;
        QTest::newRow("disabled drop-down") << QStringLiteral("combo") << dropdown << false;
        QTest::newRow("outlined button")
            << QStringLiteral("button")
            << QStringLiteral("QPushButton { color: #212121; background: white; border: 1px solid #9E9E9E;"
                              " border-radius: 8px; padding: 6px 16px; }")
            << true;
        QTest::newRow("check box") << QStringLiteral("check") << QStringLiteral("QCheckBox { color: #212121; }")
                                   << true;
        QTest::newRow("spin box") << QStringLiteral("spin") << QStringLiteral("QSpinBox { color: #212121; }") << true;
    }

    void styledWidgetsLookAsBefore()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sheet);
        QFETCH(bool, enabled);
        // The application's style must be a SharedPaletteStyle for this test to mean anything.
        const auto *shared = qobject_cast<const SharedPaletteStyle *>(QApplication::style());
        QVERIFY(shared);
        // A fresh instance of the style SharedPaletteStyle wraps, found by name, draws the
        // reference; it outlives every widget made with it, because each is destroyed at the end
        // of its own statement.
        const std::unique_ptr<QStyle> wrapped(QStyleFactory::create(shared->baseStyle()->name()));
        QVERIFY(wrapped);
        // Builds the widget named by kind; a null style leaves the application's style in place,
        // so only the reference is drawn without SharedPaletteStyle.
        auto make = [&kind, enabled](QStyle *style, const QString &styleSheet) {
            std::unique_ptr<QWidget> widget;
            if (kind == QLatin1String("combo")) {
                auto *box = new QComboBox;
                box->addItems({ QStringLiteral("Passive"), QStringLiteral("Active") });
                widget.reset(box);
            } else if (kind == QLatin1String("button")) {
                widget = std::make_unique<QPushButton>(QStringLiteral("Return to default"));
            } else if (kind == QLatin1String("check")) {
                widget = std::make_unique<QCheckBox>(QStringLiteral("Active"));
            } else {
                widget = std::make_unique<QSpinBox>();
            }
            if (style) {
                widget->setStyle(style);
            }
            widget->setStyleSheet(styleSheet);
            // Applied after the sheet, so the disabled row is drawn in the sheet's disabled look.
            widget->setEnabled(enabled);
            widget->resize(220, 44);
            return widget;
        };
        const QImage expected = make(wrapped.get(), sheet)->grab().toImage();
        // Drawn before in other colours: nothing of it may show in the widgets below.
        make(nullptr, sheet + QStringLiteral(" * { color: #C62828; background: #FFF3E0; }"))->grab();
        const QImage firstDrawn = make(nullptr, sheet)->grab().toImage();
        // A second widget with the same sheet is drawn from whatever the first left cached, so
        // both must match the reference.
        const QImage drawnAgain = make(nullptr, sheet)->grab().toImage();
        QCOMPARE(firstDrawn, expected);
        QCOMPARE(drawnAgain, expected);
    }

    void mouseDragScrollsAndIsNotAClick()
    {
        // The behaviour works as an application-wide event filter, so every widget below is
        // affected until it is removed at the end.
        MyCustomScrollBehavior behavior;
        qApp->installEventFilter(&behavior);

        auto *list = new QListWidget;
        // Two hundred rows make the list taller than its viewport, so it can scroll.
        for (int row = 0; row < 200; ++row) {
            list->addItem(QStringLiteral("row %1").arg(row));
        }
        m_app->navigator()->push(list);
        AppFixture::settle();
        QWidget *viewport = list->viewport();
        // Starts 20 px above the viewport's bottom and drags 300 px upwards in ten steps of 30.
        const QPoint start(viewport->width() / 2, viewport->height() - 20);
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(viewport, start - QPoint(0, step * 30));
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, start - QPoint(0, 300));
        // Dragging the content upwards moves the scroll bar off zero, so the drag scrolled the
        // view.
        QVERIFY(list->verticalScrollBar()->value() > 0);

        // A button inside a scroll view still clicks; dragged, it scrolls the view instead.
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        auto *button = new QPushButton(QStringLiteral("button"));
        button->setFixedHeight(60);
        layout->addWidget(button);
        // 3000 px of spacing makes the column far taller than the scroll area, leaving room to
        // scroll.
        layout->addSpacing(3000);
        auto *scroll = new QScrollArea;
        scroll->setWidget(column);
        scroll->setWidgetResizable(true);
        m_app->navigator()->push(scroll);
        AppFixture::settle();
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        // A press and release without movement is still an ordinary click.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);

        const QPoint onButton = button->rect().center();
        QTest::mousePress(button, Qt::LeftButton, {}, onButton);
        for (int step = 1; step <= 5; ++step) {
            QTest::mouseMove(button, onButton - QPoint(0, step * 20));
        }
        // Pressed on the button, moved 100 px up in five steps and released: the drag scrolls
        // instead of clicking.
        QTest::mouseRelease(button, Qt::LeftButton, {}, onButton - QPoint(0, 100));
        QCOMPARE(clicks, 1);
        QVERIFY(scroll->verticalScrollBar()->value() > 0);
        // The button must not be left drawn as pressed once the drag turned into scrolling.
        QVERIFY(!button->isDown());

        // Text inputs keep their own drag, which selects text.
        auto *edit = new QLineEdit(QStringLiteral("some text to select"));
        m_app->navigator()->push(edit);
        AppFixture::settle();
        QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(5, edit->height() / 2));
        QTest::mouseMove(edit, QPoint(edit->width() - 5, edit->height() / 2));
        QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
        // A drag across a line edit still selects its text, so the filter leaves text inputs their
        // own drag.
        QVERIFY(edit->hasSelectedText());
        qApp->removeEventFilter(&behavior);
    }

private:
    // Owned by the test; it exists only between init and cleanup.
    std::unique_ptr<AppFixture> m_app;
};

// QTEST_MAIN makes a full QApplication, which the widget, grab and focus checks need.
QTEST_MAIN(TestFormPieces)
#include "tst_form_pieces.moc"
