/*
 * Turns a chosen XML file of key/value points into a database file, uploads it to the connected
 * logger, and lists the key/value files the logger already holds. chooseFile records the file and
 * a new database name. add checks the form and asks for confirmation. importTable then runs
 * readChosenFile, which parses on a worker thread, and writeDatabase, which writes the points with
 * the table's name and unit. Finally upload sends the file behind a progress dialog and reads the
 * device's list again. The form's values live in members rather than widgets, so rebuild can
 * redraw the whole content on a theme or language change, while showChoice and showDeviceFiles
 * redraw only their own parts.
 */
#include "screens/key_value_table_screen.h"

#include "api/device_manager/key_value_table_requests.h"
#include "api/device_manager/setup_requests.h"
#include "api/http/request_canceller.h"
#include "components/app_icons.h"
#include "components/breaking_label.h"
#include "components/choice_dropdown.h"
#include "components/dialogs.h"
#include "components/input_decoration.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/style_sheet.h"
#include "components/text_stream.h"
#include "constants/measurement_units.h"
#include "helpers/key_value_xml.h"
#include "helpers/tools.h"
#include "l10n/app_localizations.h"
#include "platform/platform_services.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/connected_device.h"
#include "providers/device_manager_notifier.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

// Pixel size of the upload and delete icons.
constexpr int iconSize = 22;
// Button and tooltip colours named by their role. resetGrey, lightened, is also the background of
// every disabled button.
constexpr QRgb addGreen = 0xFF4CAF50;
constexpr QRgb resetGrey = 0xFF9E9E9E;
constexpr QRgb refusalRed = 0xFFF44336;
constexpr QRgb amber = 0xFFFFC107;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

QString text(const char *turkish, const char *english)
{
    return trEn(QString::fromUtf8(turkish), QString::fromUtf8(english));
}

// The texts of the shared table that exist in both languages.
QString localized(QString (AppLocalizations::*getter)() const, const char *english)
{
    // Takes a getter of AppLocalizations, as in localized(&AppLocalizations::error, "Error"), and
    // falls back to the English text when no translations are loaded.
    const AppLocalizations *texts = AppLocalizations::of();
    return texts ? (texts->*getter)() : QString::fromUtf8(english);
}

QString attentionTitle()
{
    return text("Dikkat", "Attention");
}

QString tableNameTitle()
{
    return text("Tablo adı", "Table Name");
}

QLabel *coloredLabel(const QString &content, const QColor &color, int pixelSize = 0, bool bold = false)
{
    QLabel *label = plainLabel(content, pixelSize, bold);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(color)));
    return label;
}

// File and table names are uuids and ids without a place to wrap: shown whole on as many lines as
// the room needs, broken between whole characters.
QLabel *nameLabel(const QString &content, const QColor &color, bool bold = false)
{
    auto *label = new BreakingLabel(content);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(color)));
    return label;
}

QPushButton *filledButton(const QString &objectName, const QString &caption, QRgb background)
{
    // Every filled button shares one stylesheet. The focus border takes the theme's text colour,
    // and the disabled background is resetGrey made 20 percent lighter, so a disabled add button
    // still looks different from the reset button.
    auto *button = new QPushButton(caption);
    button->setObjectName(objectName);
    button->setAccessibleName(caption);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px;"
                                         " padding: 10px 24px; font-weight: bold; }"
                                         "QPushButton:focus { border: 2px solid %2; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(QColor::fromRgba(background).name(), StyleSheet::color(theme().textcolore()),
                                  QColor::fromRgba(resetGrey).lighter(120).name()));
    return button;
}

// Whether a chosen file's name ends in "xml", in any case; a name without a "." is its own extension.
bool hasXmlExtension(const QString &fileName)
{
    // Examples: "table.XML" gives "XML" and passes; "a.xml.bak" gives "bak" and fails; a bare
    // "xml" is its own extension and passes; ".xml" passes with an empty base name.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? fileName : fileName.mid(dot + 1);
    return extension.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The holder stays for the screen's whole life, and rebuild swaps the content widget inside it.
KeyValueTableScreen::KeyValueTableScreen(QWidget *parent)
    : TitledPage(trEn(QStringLiteral("Anahtar / Değer tabloları"), QStringLiteral("Key / Value tables")), parent)
{
    setObjectName(QStringLiteral("keyValueTableScreen"));
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("keyValueTableHolder"));
    m_holderLayout = new QVBoxLayout(holder);
    m_holderLayout->setContentsMargins(0, 0, 0, 0);
    addContent(holder);

    // Colours and texts are baked into stylesheets and labels when they are built, so a change to
    // either redraws everything.
    connect(&theme(), &ColorNotifire::changed, this, &KeyValueTableScreen::rebuild);
    connect(AppContext::instance(), &AppContext::localeChanged, this, &KeyValueTableScreen::rebuild);
    // Built before the list is asked for, so that showDeviceFiles finds a section to replace when
    // the reply comes.
    rebuild();
    QTimer::singleShot(0, this, [this] { readDeviceFiles(); });
}

std::optional<QString> KeyValueTableScreen::progressText(qint64 sent, qint64 total)
{
    // A total of zero or less would mean dividing by zero, so no line is given and upload sends
    // nothing for that step.
    if (total <= 0) {
        return std::nullopt;
    }
    // Example: 512 of 2048 bytes gives 512 / 20.48 = 25, shown as "%25.00", with the sign in front
    // of the number.
    return QStringLiteral("%") + QString::number(double(sent) / (double(total) / 100.0), 'f', 2);
}

QCoro::Task<> KeyValueTableScreen::readDeviceFiles()
{
    QPointer<KeyValueTableScreen> self(this);
    const QString address = ConnectedDevice::baseAddress();
    const QString login = ConnectedDevice::token();
    m_loading = true;
    const Result<DeviceKeyValueTableFileResponse> reply = co_await fetchDeviceKeyValueTableFile(address, login);
    if (!self) {
        co_return;
    }
    m_loading = false;
    // The request failing and its reply not parsing end in the same result, so both paths leave
    // one failure text.
    const Result<QList<DeviceKeyValueTableFile>> files = reply
        ? reply->getDeviceKeyValueTableFile()
        : Result<QList<DeviceKeyValueTableFile>>(failure(reply.error()));
    // A list that cannot be read is not shown: the screen keeps the files it had and says, in
    // place of the heading, why no list came; nothing stops the user typing meanwhile.
    m_deviceFilesFailure = files ? QString() : files.error();
    // On success the list and the has-files flag change together, and an empty list brings the
    // heading saying the device has no files.
    if (files) {
        m_deviceFiles = *files;
        m_deviceHasFiles = !m_deviceFiles.isEmpty();
    }
    // The reply often comes while the user types the table's name: only the list changes.
    showDeviceFiles();
}

QCoro::Task<> KeyValueTableScreen::chooseFile()
{
    QPointer<KeyValueTableScreen> self(this);
    const QString extension = QStringLiteral("xml");
    // The picker is asked for a single file, filtered by the xml extension; its result is still a
    // list of paths.
    const Result<QStringList> picked
        = co_await PlatformServices::instance().filePicker().pickFiles(this, extension, FilePicker::Selection::OneFile);
    if (!self) {
        co_return;
    }
    if (!picked) {
        // A failed pick turns the add button off until another file is chosen, while the earlier
        // name and path stay in the members.
        m_fileChosen = false;
        showChoice();
        showErrorPopup(this, theme(),
            { .title = localized(&AppLocalizations::error_selecting_file, "Error Selecting File\nPlease try again"),
                .message = picked.error() });
        co_return;
    }
    // An empty list means the picker was cancelled: the earlier choice stays as it was and nothing
    // is said.
    if (picked->isEmpty()) {
        co_return;
    }
    const QString path = picked->first();
    const QString name = QFileInfo(path).fileName();
    // The extension is checked again on the name itself, whatever filter the picker applied. A
    // refused file leaves the earlier choice in place.
    if (!hasXmlExtension(name)) {
        showInfoPopup(this, text("Dosya uzantısı 'xml' olması lazımdır", "The file extension must be 'xml'"), theme(),
            attentionTitle());
        co_return;
    }
    m_chosenFilePath = path;
    m_chosenFileName = name;
    // Each chosen file gets a new name from newDBName. That name becomes the local database file's
    // name and is also the name passed with the upload.
    m_databaseName = KeyValueDBManager::newDBName();
    m_fileChosen = true;
    showChoice();
}

void KeyValueTableScreen::reset()
{
    // Clears the choice and the typed name and puts the unit back to defaultUnit; the widgets are
    // updated only when they have been built.
    m_chosenFileName.clear();
    m_chosenFilePath.clear();
    m_databaseName.clear();
    m_tableName.clear();
    m_unit = defaultUnit;
    m_fileChosen = false;
    if (m_nameField) {
        m_nameField->clear();
    }
    if (m_unitDropdown) {
        m_unitDropdown->setValue(m_unit);
    }
    showChoice();
}

void KeyValueTableScreen::add()
{
    // The add button is disabled while no file is chosen, so this return is only a guard; the next
    // two checks explain themselves in a popup.
    if (!m_fileChosen) {
        return;
    }
    if (m_tableName.isEmpty()) {
        showInfoPopup(this, text("Tablo adı boş bırakılamaz", "Table name cannot be empty"), theme(), attentionTitle());
        return;
    }
    if (m_chosenFilePath.isEmpty()) {
        showInfoPopup(this,
            localized(&AppLocalizations::error_selecting_file, "Error Selecting File\nPlease try again"), theme(),
            attentionTitle());
        return;
    }
    // The confirmation may be answered after the screen is gone, so the callback goes through the
    // guard.
    QPointer<KeyValueTableScreen> self(this);
    showQuestionPopup(
        [self] {
            if (self) {
                self->importTable();
            }
        },
        this,
        m_chosenFileName + QLatin1Char(' ')
            + text("dosyası eklenecek emin misiniz", "are you sure the file will be attached"),
        theme(), text("Dosya eklenecek", "File to be added"));
}

QCoro::Task<> KeyValueTableScreen::importTable()
{
    QPointer<KeyValueTableScreen> self(this);
    // The reading's task is kept in a variable and moved into the wait.
    QCoro::Task<bool> reading = readChosenFile();
    const bool read = co_await std::move(reading);
    // A reading that failed or stopped ends the import here: the points of an earlier reading
    // belong to another file and are never uploaded under this one's name.
    if (!self || !read || !writeDatabase()) {
        // The conditions run in order: a destroyed screen stops before anything else, and
        // writeDatabase runs only after a complete reading.
        co_return;
    }
    // Reached only once the database file exists and its path is in m_databaseFilePath.
    co_await upload();
}

QCoro::Task<bool> KeyValueTableScreen::readChosenFile()
{
    QPointer<KeyValueTableScreen> self(this);
    const DialogHandle loading
        = showLoadingDialog(this, theme(), text("Veri içeri aktarılıyor..", "The data is being imported.."));
    // The table's name, unit and time are taken when the reading starts, so edits to the form
    // while the file is parsed do not reach this table. The time is in UTC.
    const DBKeyValueTableInfo info { m_tableName, QDateTime::currentDateTimeUtc(), m_unit };
    const QString path = m_chosenFilePath;
    // Off the interface thread, so the dialog keeps turning while a large file is parsed.
    QFuture<Result<KeyValueXml::Reading>> parsing = QtConcurrent::run([path] { return KeyValueXml::readFile(path); });
    const Result<KeyValueXml::Reading> reading = co_await parsing;
    loading.close();
    if (!self) {
        co_return false;
    }
    m_points.clear();
    m_tableInfo.reset();
    if (!reading) {
        showErrorPopup(this, theme(),
            { .title = localized(&AppLocalizations::failed_importing_data, "Failed to import data"),
                .message = reading.error() });
        co_return false;
    }
    if (!reading->complete) {
        // A point without a value: no table was read, so none can be written.
        showErrorPopup(this, theme(),
            { .title = localized(&AppLocalizations::error, "Error"),
                .message = text("Veritabanı oluşturulamadı!", "Database could not be created!") });
        co_return false;
    }
    m_points = reading->points;
    m_tableInfo = info;
    co_return true;
}

// Runs on the interface thread between the reading and the upload, with the loading dialog
// covering it while the database is written.
bool KeyValueTableScreen::writeDatabase()
{
    const DialogHandle loading = showLoadingDialog(this, theme(), text("Dosya Oluşturuluyor..", "Creating File.."));
    Result<void> written;
    // A missing table info and a name that setDBName refuses both end in the invalid file name
    // text, so the table is written only under an accepted name.
    if (!m_tableInfo || !m_databaseManager.setDBName(m_databaseName)) {
        written = failure(text("Geçersiz dosya adı", "Invalid file name"));
    } else {
        written = m_databaseManager.writeTable(m_points, *m_tableInfo);
    }
    loading.close();
    if (!written) {
        showErrorPopup(this, theme(),
            { .title = localized(&AppLocalizations::error_creating_database_file, "Error creating DB file"),
                .message = written.error() });
        return false;
    }
    // upload sends the path the manager reports, so it is taken only after a successful write.
    m_databaseFilePath = m_databaseManager.dbPath();
    return true;
}

QCoro::Task<> KeyValueTableScreen::upload()
{
    QPointer<KeyValueTableScreen> self(this);
    // The progress text and the canceller belong to the screen. The stream dialog shows the text
    // as it changes, and its cancel action calls the canceller's cancel.
    auto *progress = new TextStream(this);
    auto *canceller = new RequestCanceller(this);
    const DialogHandle dialog
        = showStreamDialog(this, theme(), progress, &TextStream::text, [canceller] { canceller->cancel(); });
    // The progress callback reaches the stream only through this guard, so it sends nothing once
    // the stream has been deleted.
    QPointer<TextStream> stream(progress);
    const QString address = ConnectedDevice::baseAddress();
    const QString login = ConnectedDevice::token();
    // Path and name are copied before the wait, so a new choice made during the upload does not
    // change what is sent.
    const QString path = m_databaseFilePath;
    const QString name = m_databaseName;
    SendProgress onProgress = [stream](qint64 sent, qint64 total) {
        if (const std::optional<QString> line = progressText(sent, total); line && stream) {
            stream->send(*line);
        }
    };
    const Result<void> sent = co_await uploadKeyValueTableFile(address, login, path, name, onProgress, canceller);
    dialog.close();
    if (!self) {
        co_return;
    }
    // Read before the canceller is scheduled for deletion.
    const bool cancelled = canceller->isCancelled();
    // Both are deleted after each upload, whatever its result. A screen destroyed mid-upload takes
    // both with it as their parent.
    progress->deleteLater();
    canceller->deleteLater();
    if (!sent) {
        // The user who stopped the upload needs no message about it.
        if (!cancelled) {
            showErrorPopup(this, theme(),
                { .title = localized(&AppLocalizations::error_uploading_file, "Error uploading file"),
                    .message = sent.error() });
        }
        co_return;
    }
    showInfoPopup(this, text("Dosya cihaza yüklendi", "File uploaded to device"), theme(),
        text("Başarılı", "Successful"));
    // On success the device's list is read again, so the new file appears among the cards.
    co_await readDeviceFiles();
}

void KeyValueTableScreen::rebuild()
{
    // What the user was doing in the name field, to carry over to the new one.
    const bool typing = m_nameField && m_nameField->hasFocus();
    // Example: with "Kanal-1" typed and "an" selected, selectionStart is 1 and the length is 2.
    // With nothing selected the start is -1, and only the cursor is carried over.
    const int cursor = m_nameField ? m_nameField->cursorPosition() : -1;
    const int selectionStart = m_nameField ? m_nameField->selectionStart() : -1;
    const int selectionLength = m_nameField ? int(m_nameField->selectedText().size()) : 0;
    // The old content is hidden and taken out of the holder at once, so old and new never show
    // together; it is deleted on the event loop rather than here.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("keyValueTableContent"));
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(16);

    auto *top = new ResponsiveRow;
    // Side by side the two are kept apart; one above the other they line up.
    top->setHorizontalSpacing(16);
    // At 12 columns each below md the two halves stack; from md, 6 + 6 columns fill one line.
    top->addWidget(buildForm(), { .xs = 12, .md = 6 });
    top->addWidget(buildNotes(), { .xs = 12, .md = 6 });
    layout->addLayout(top);

    auto *divider = new QFrame;
    divider->setObjectName(QStringLiteral("deviceFilesDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(StyleSheet::color(theme().textcolore2())));
    layout->addWidget(divider);
    // Kept so that showDeviceFiles can swap the section without rebuilding the form.
    m_deviceFilesSection = buildDeviceFiles();
    layout->addWidget(m_deviceFilesSection);
    layout->addStretch();
    m_holderLayout->addWidget(m_content);
    // Fills the new chosen-name label and the add button from the members.
    showChoice();

    // By now m_nameField is the field just built, and a selection takes precedence over a bare
    // cursor position.
    if (selectionStart >= 0) {
        m_nameField->setSelection(selectionStart, selectionLength);
    } else if (cursor >= 0) {
        m_nameField->setCursorPosition(cursor);
    }
    if (typing) {
        m_nameField->setFocus(Qt::OtherFocusReason);
    }
}

void KeyValueTableScreen::showChoice()
{
    // Before the first rebuild there are no widgets to update.
    if (!m_chosenName || !m_addButton) {
        return;
    }
    m_chosenName->setText(m_chosenFileName.isEmpty() ? text("Dosya yükleyiniz", "Upload file") : m_chosenFileName);
    m_addButton->setEnabled(m_fileChosen);
    // The tip says why the button cannot be used while it cannot.
    const QString tip = m_fileChosen ? text("Ekle", "Add") : text("Dosya seçmediniz", "You did not select a file");
    // The tip is rich text in addGreen or refusalRed. It is escaped first, so no character of the
    // tip is read as markup.
    m_addButton->setToolTip(QStringLiteral("<span style=\"color: %1;\">%2</span>")
                                .arg(QColor::fromRgba(m_fileChosen ? addGreen : refusalRed).name(), tip.toHtmlEscaped()));
    m_addButton->setAccessibleDescription(tip);
}

void KeyValueTableScreen::showDeviceFiles()
{
    // Before the first rebuild there is no section to replace.
    if (!m_content || !m_deviceFilesSection) {
        return;
    }
    QWidget *old = m_deviceFilesSection;
    m_deviceFilesSection = buildDeviceFiles();
    // replaceWidget returns the layout item that held the old section, which is deleted here; the
    // old widget itself is hidden at once and deleted later. The form, including any focus in the
    // name field, is left untouched.
    delete m_content->layout()->replaceWidget(old, m_deviceFilesSection);
    old->hide();
    old->deleteLater();
}

QWidget *KeyValueTableScreen::buildForm()
{
    // Each field starts from the members and writes back to them on every change, which is what
    // lets rebuild keep the values.
    const ColorNotifire &colors = theme();
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("addTableForm"));
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    QLabel *heading = coloredLabel(text("Yeni Tablo Ekleme", "Add New Table"), colors.textcolore(), 18, true);
    heading->setObjectName(QStringLiteral("addTableHeading"));
    layout->addWidget(heading);

    layout->addWidget(coloredLabel(tableNameTitle(), colors.textcolore(), 0, true));
    auto *nameField = new QLineEdit(m_tableName);
    m_nameField = nameField;
    nameField->setObjectName(QStringLiteral("tableNameField"));
    nameField->setAccessibleName(tableNameTitle());
    getDefaultTextFieldDecoration(colors.secondaryText(),
        text("Açıklayıcı bir ad girin (Örn :Kanal-1 Debi-Abak Tablosu)",
            "Enter a descriptive name (e.g. Channel-1 Flow-Maintenance Table)"))
        .apply(nameField);
    // The decoration sets the field's stylesheet first, and the text colour is appended after it
    // so it is not lost.
    nameField->setStyleSheet(nameField->styleSheet()
        + QStringLiteral("QLineEdit { color: %1; }").arg(StyleSheet::color(colors.textcolore())));
    connect(nameField, &QLineEdit::textChanged, this, [this](const QString &name) { m_tableName = name; });
    layout->addWidget(nameField);

    const QString unitTitle = text("Birim", "Unit");
    layout->addWidget(coloredLabel(unitTitle, colors.textcolore(), 0, true));
    auto *unitDropdown = new ChoiceDropdown;
    m_unitDropdown = unitDropdown;
    unitDropdown->setObjectName(QStringLiteral("unitDropdown"));
    unitDropdown->setAccessibleName(unitTitle);
    QList<int> units;
    // The choices are the numbers 0 through 52, each named by measurementUnitNames.
    for (int unit = 0; unit <= 52; ++unit) {
        units.append(unit);
    }
    unitDropdown->setChoices(ChoiceDropdown::numberedChoices(units, measurementUnitNames()));
    unitDropdown->setValue(m_unit);
    // The chosen value arrives as a QVariant and is kept as an int.
    connect(unitDropdown, &ChoiceDropdown::valueChosen, this, [this](const QVariant &unit) { m_unit = unit.toInt(); });
    layout->addWidget(unitDropdown);

    layout->addWidget(coloredLabel(text("Dosya Seç", "Choose File"), colors.textcolore(), 0, true));
    auto *fileLine = new QHBoxLayout;
    fileLine->setSpacing(12);
    const QString chooseCaption = text("Dosya Yükle", "Upload File");
    auto *chooseButton = new QPushButton(chooseCaption);
    chooseButton->setObjectName(QStringLiteral("chooseFileButton"));
    chooseButton->setAccessibleName(chooseCaption);
    chooseButton->setCursor(Qt::PointingHandCursor);
    chooseButton->setIcon(AppIcons::upload(colors.textcolore(), iconSize));
    chooseButton->setIconSize(QSize(iconSize, iconSize));
    chooseButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: 1px solid %3;"
                                               " border-radius: 8px; padding: 8px 16px; }"
                                               "QPushButton:focus { border-width: 2px; }")
                                    .arg(StyleSheet::color(colors.textcolore()),
                                        StyleSheet::color(colors.containcolore1()),
                                        StyleSheet::color(colors.textcolore2())));
    connect(chooseButton, &QPushButton::clicked, this, [this] { chooseFile(); });
    // Built empty; showChoice fills it right after each rebuild.
    QLabel *chosenName = nameLabel(QString(), colors.textcolore());
    chosenName->setObjectName(QStringLiteral("chosenFileName"));
    m_chosenName = chosenName;
    fileLine->addWidget(chooseButton);
    fileLine->addWidget(chosenName, 1);
    layout->addLayout(fileLine);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    QPushButton *resetButton = filledButton(QStringLiteral("resetButton"), text("Sıfırla", "Reset"), resetGrey);
    connect(resetButton, &QPushButton::clicked, this, &KeyValueTableScreen::reset);
    QPushButton *addButton = filledButton(QStringLiteral("addButton"), text("Ekle", "Add"), addGreen);
    m_addButton = addButton;
    connect(addButton, &QPushButton::clicked, this, &KeyValueTableScreen::add);
    buttons->addStretch();
    buttons->addWidget(resetButton);
    buttons->addWidget(addButton);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    return form;
}

// The notes hold only fixed texts in the current language, so they change only when rebuild runs.
QWidget *KeyValueTableScreen::buildNotes()
{
    const ColorNotifire &colors = theme();
    auto *notes = new QWidget;
    notes->setObjectName(QStringLiteral("tableNotes"));
    auto *layout = new QVBoxLayout(notes);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(coloredLabel(text("Notlar", "Notes"), colors.textcolore(), 18, true));
    // The helper captures the layout and the colours by reference, and it is used only within this
    // function.
    const auto note = [&](const QString &title, const QString &body) {
        layout->addWidget(coloredLabel(title, colors.textcolore(), 0, true));
        QLabel *bodyLabel = coloredLabel(body, colors.secondaryText());
        bodyLabel->setObjectName(QStringLiteral("noteText"));
        layout->addWidget(bodyLabel);
    };
    note(text("Tablo adı açıklama", "Table name description"),
        text("Anahtar/Değer tablosu, Debi-Abak ve Seviye-Kapasite tablolarının genel adıdır.\n"
             "Tablolar yüklenirken, dosya isimleri benzersiz ID değerleri ile değiştirilir.\n"
             "Bu nedenle, Tablo Adı alanına yüklemek istediğiniz tabloyu açıklayan bir metin girilmelidir.\n"
             "Örneğin, 'YS-01 Sulama Kanalı Debi-Abak' gibi.\n"
             "Girilen ad, kurulum seçenekleri sayfasında kullanılacaktır.\n",
            "The Key/Value table is the generic name for the Flow-Balance and Level-Capacity tables.\n"
            "When installing tables, the file names are replaced with unique ID values.\n"
            "Therefore, in the Table Name field, a text describing the table you want to install must be entered.\n"
            "For example, 'YS-01 Irrigation Canal Flow-Balance'.\n"
            "The name entered will be used on the installation options page.\n"));
    note(text("Birim açıklama", "Unit description"),
        text("Sanal sensör oluşturma işlemi sırasında, yüklenen tabloya göre yapılacak hesaplamalar için uygun birimi "
             "seçmeniz gerekmektedir.\n"
             "Seçtiğiniz birim, sistemin verileri doğru şekilde işleyebilmesi ve sonuçları istenen formatta "
             "sunabilmesi için kritik öneme sahiptir.",
            "During the virtual sensor creation process, you need to select the appropriate unit for the calculations "
            "to be performed according to the loaded table.\n"
            "The unit you choose is critical for the system to process the data correctly and present the results in "
            "the desired format."));
    note(text("Dosya açıklama", "File description"),
        text("Sanal sensör oluşturmak için yükleyeceğiniz dosyanın XML formatında olması gerekmektedir.",
            "The file you upload to create a virtual sensor must be in XML format."));
    layout->addStretch();
    return notes;
}

QWidget *KeyValueTableScreen::buildDeviceFiles()
{
    const ColorNotifire &colors = theme();
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("deviceFiles"));
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // The heading is picked in order. A failure text wins, in amber, even while cards from an
    // earlier list are still shown. Next comes the heading for a device with files, and otherwise
    // the amber note that it has none.
    QLabel *heading = !m_deviceFilesFailure.isEmpty()
        ? coloredLabel(text("Cihazdaki anahtar/değer dosyaları okunamadı: %1", "The device's key/value files could not be read: %1")
                           .arg(m_deviceFilesFailure),
              QColor::fromRgba(amber), 18, true)
        : m_deviceHasFiles
        ? coloredLabel(text("Cihaz İçerisindeki Anahtar/Değer Dosyaları", "Key/Value Files Inside the Device"),
              colors.textcolore(), 18, true)
        : coloredLabel(text("Cihazda anahtar/değer dosyaları bulunmamaktadır", "The device does not have key/value files"),
              QColor::fromRgba(amber), 18, true);
    heading->setObjectName(QStringLiteral("deviceFilesHeading"));
    layout->addWidget(heading);

    auto *cards = new ResponsiveRow;
    for (qsizetype index = 0; index < m_deviceFiles.size(); ++index) {
        // A margin around each card keeps two cards of a line and two lines apart.
        auto *spaced = new QWidget;
        // Cards take 6 columns from md on, so two share a line there; below md each takes all 12.
        auto *margin = new QVBoxLayout(spaced);
        margin->setContentsMargins(4, 4, 4, 4);
        margin->addWidget(deviceFileCard(m_deviceFiles.at(index), int(index)));
        cards->addWidget(spaced, { .xs = 12, .md = 6 });
    }
    layout->addLayout(cards);
    return section;
}

QWidget *KeyValueTableScreen::deviceFileCard(const DeviceKeyValueTableFile &file, int index)
{
    const ColorNotifire &colors = theme();
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("deviceFileCard_%1").arg(index));
    // The selector names this card only. QLabel is itself a QFrame, so a plain QFrame rule would
    // frame the labels inside as well.
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 8px; }")
                            .arg(card->objectName(), StyleSheet::color(colors.containcolore1()),
                                StyleSheet::color(colors.textcolore2())));
    auto *line = new QHBoxLayout(card);
    line->setContentsMargins(16, 12, 8, 12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    QLabel *title = nameLabel(tableNameTitle() + QStringLiteral(" : ") + file.tableName, colors.textcolore(), true);
    title->setObjectName(QStringLiteral("deviceFileTitle"));
    QLabel *subtitle
        = nameLabel(text("Dosya İsmi", "File Name") + QStringLiteral(" : ") + file.fileName, colors.secondaryText());
    subtitle->setObjectName(QStringLiteral("deviceFileSubtitle"));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);

    // Files cannot be deleted from here yet; the greyed icon says so.
    auto *deleteButton = new QToolButton;
    // The index gives each card and each delete button an object name of its own.
    deleteButton->setObjectName(QStringLiteral("deleteFileButton_%1").arg(index));
    const QString later = text("Silme özelliği eklenecek", "Delete feature will be added");
    deleteButton->setToolTip(later);
    // The accessible name carries the file name, shortened by Tools::shortened.
    deleteButton->setAccessibleName(later + QStringLiteral(": ") + Tools::shortened(file.fileName));
    deleteButton->setAutoRaise(true);
    deleteButton->setIcon(AppIcons::deleteBin(QColor::fromRgba(resetGrey), iconSize));
    deleteButton->setIconSize(QSize(iconSize, iconSize));
    deleteButton->setEnabled(false);
    line->addWidget(deleteButton, 0, Qt::AlignVCenter);
    return card;
}
