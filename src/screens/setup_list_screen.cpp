/*
 * Lists the logger's setups as cards in rows of two and routes each card's operations: edit in the
 * setup wizard, change offsets, activate or deactivate, or open the totalizer. rebuild clears the
 * body and refills it from m_state with a loading box, a failure box with a retry button, a
 * refusal text, an empty-list text or the cards. At most maximumCards setups are shown, the newest
 * ones; an older active setup is pulled in, and the active setup always comes first. Screens that
 * change a setup report true through ScreenResult, and reloadOn then reads the list again.
 */
#include "screens/setup_list_screen.h"

#include "api/device_manager/setup_requests.h"
#include "components/app_icons.h"
#include "components/device_setup_steps/setup_access.h"
#include "components/device_setup_steps/setup_card.h"
#include "components/dialogs.h"
#include "components/korvalis_resposive_table.h"
#include "components/loading_indicator.h"
#include "components/navigator.h"
#include "components/paced_builder.h"
#include "components/plain_label.h"
#include "components/responsive_row.h"
#include "components/screen_result.h"
#include "components/style_sheet.h"
#include "components/title_bar_with_actions.h"
#include "l10n/app_localizations.h"
#include "providers/app_context.h"
#include "providers/color_notifire.h"
#include "providers/device_setup_notifier.h"
#include "screens/edit_create_setup_screen.h"
#include "screens/offset_change_screen.h"
#include "screens/totalizer_screen.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// Two cards of 20 columns with one between them from 768 on; one card a line below.
constexpr int gridColumns = 41;
constexpr ResponsiveSpans cardSpans { .xs = gridColumns, .md = 20 };
// The gap is both the spacing between rows and the height of the spacer that separates the two
// cards of a pair on narrow windows.
constexpr int cardGap = 16;
constexpr int iconSize = 24;

ColorNotifire &theme()
{
    return AppContext::instance()->colorNotifire();
}

DeviceSetupNotifier &setupHolder()
{
    return AppContext::instance()->deviceSetupNotifier();
}

QString detailLoadingText()
{
    return trEn(QStringLiteral("Kurulum detayları alınıyor.."), QStringLiteral("Getting the setup details..."));
}

QString detailFailureTitle()
{
    return trEn(QStringLiteral("Kurulum detayı alınamadı."), QStringLiteral("No setup details available."));
}

// Only a bool true counts: an empty QVariant, or an int 1, reloads nothing.
bool isTrue(const QVariant &result)
{
    return result.typeId() == QMetaType::Bool && result.toBool();
}

} // namespace

Setup_List_Screen::Setup_List_Screen(QWidget *parent)
    : Empty_Screen_Wrapper(new QWidget, parent)
    , m_addButton(new QPushButton(trEn(QStringLiteral("Kurulum Ekle"), QStringLiteral("Add Setup"))))
    , m_body(new QWidget)
    , m_bodyLayout(new QVBoxLayout(m_body))
    , m_cardBuilder(new PacedBuilder(this))
{
    setObjectName(QStringLiteral("setupListScreen"));
    const QString title = trEn(QStringLiteral("KURULUMLAR"), QStringLiteral("PARAMETER SETTINGS"));
    setAccessibleName(title);

    m_addButton->setObjectName(QStringLiteral("addSetupButton"));
    m_addButton->setAccessibleName(m_addButton->text());
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setFlat(true);
    m_addButton->setIconSize(QSize(iconSize, iconSize));

    // "Add Setup" goes below the title only on the narrowest windows.
    QWidget *titleBar = titleBarWithActions(title, { m_addButton }, { .xs = 12, .sm = 8 }, { .xs = 12, .sm = 4 });
    titleBar->setObjectName(QStringLiteral("setupListTitleBar"));

    m_body->setObjectName(QStringLiteral("setupListBody"));
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(cardGap);

    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    column->addWidget(titleBar);
    column->addWidget(m_body);
    column->addStretch();

    connect(m_addButton, &QPushButton::clicked, this, &Setup_List_Screen::addSetup);
    connect(&theme(), &ColorNotifire::changed, this, &Setup_List_Screen::applyTheme);
    applyTheme();

    // Without the right, no request is sent. The refusal text fills the body, and Add is disabled
    // in the disabled colour set by applyTheme.
    if (!SetupAccess::userMayManageSetups()) {
        m_state = State::NotAllowed;
        m_addButton->setEnabled(false);
        rebuild();
        return;
    }
    // The returned task is not awaited; it fills the body when the list arrives.
    getSetupList();
}

void Setup_List_Screen::bringActiveToTop(QList<DeviceSetup> &setups)
{
    // Each active setup is swapped into place 0 in turn, so the last active one found ends on top.
    // With one active setup at 3 in a, b, c, d, the list becomes d, b, c, a: the first setup takes
    // the active one's place.
    for (qsizetype index = 0; index < setups.size(); ++index) {
        if (setups.at(index).isActive) {
            setups.swapItemsAt(index, 0);
        }
    }
}

qsizetype Setup_List_Screen::olderActiveIndex(const QList<DeviceSetup> &setups)
{
    // With 15 setups and a limit of 10, newest is 5. An active setup at 2 gives 2; one at 7 gives
    // -1, since it is shown anyway. Only the last active setup in the list is looked at.
    const qsizetype newest = std::max<qsizetype>(0, setups.size() - maximumCards);
    for (qsizetype index = setups.size() - 1; index >= 0; --index) {
        if (setups.at(index).isActive) {
            return index < newest ? index : -1;
        }
    }
    return -1;
}

QList<DeviceSetup> Setup_List_Screen::shownSetups(const QList<DeviceSetup> &setups)
{
    QList<DeviceSetup> shown = setups.mid(std::max<qsizetype>(0, setups.size() - maximumCards));
    // The setup that records is never out of reach, however old.
    if (const qsizetype active = olderActiveIndex(setups); active >= 0) {
        // The older active setup replaces the oldest shown one, so the count is unchanged;
        // bringActiveToTop then moves it first.
        shown.first() = setups.at(active);
    }
    bringActiveToTop(shown);
    return shown;
}

QCoro::Task<> Setup_List_Screen::getSetupList()
{
    QPointer<Setup_List_Screen> self(this);
    m_state = State::Loading;
    rebuild();
    QString baseAddress = SetupAccess::baseAddress();
    QString token = SetupAccess::token();
    const Result<QList<DeviceSetup>> read = co_await fetchDeviceSetupList(baseAddress, token);
    // The result is dropped if the screen was closed or is no longer in its navigator; the body
    // then stays in Loading.
    if (!self || !isShown()) {
        co_return;
    }
    if (!read) {
        // The logger's reason and a way to try again, rather than a loading box that never ends.
        m_state = State::Failed;
        // m_failure is kept for failureBox, which the rebuild below shows with a retry button.
        m_failure = read.error();
        rebuild();
        const AppLocalizations *texts = AppLocalizations::of();
        showErrorPopup(
            this, theme(), { .title = texts ? texts->error() : QStringLiteral("Hata"), .message = m_failure });
        co_return;
    }
    m_setupList = *read;
    m_state = State::Loaded;
    rebuild();
}

QCoro::Task<> Setup_List_Screen::addSetup()
{
    if (!SetupAccess::userMayManageSetups()) {
        co_return;
    }
    // The holder is put in create mode before the wizard is made, so the wizard starts from it.
    setupHolder().setDetailAsCreateMode();
    QString title = trEn(QStringLiteral("Yeni Kurulum Oluştur"), QStringLiteral("Create New Setup Parameters"));
    co_await openWizard(title);
}

QCoro::Task<> Setup_List_Screen::openWizard(QString title)
{
    QPointer<Setup_List_Screen> self(this);
    Navigator *navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    auto *wizard = new EditCreateSetupScreen(title);
    // The wizard says so when the logger took the document, just before it closes.
    auto saved = std::make_shared<bool>(false);
    connect(wizard, &EditCreateSetupScreen::saved, wizard, [saved] { *saved = true; });
    const QVariant result = co_await ScreenResult::pushForResult(navigator, wizard);
    if (self) {
        reloadOn(*saved ? QVariant(true) : result);
    }
}

QCoro::Task<> Setup_List_Screen::openDetail(QString setupId, bool forOffsets)
{
    // An empty id or a missing right ends here, before any request.
    if (setupId.isEmpty() || !SetupAccess::userMayManageSetups()) {
        co_return;
    }
    QPointer<Setup_List_Screen> self(this);
    const DialogHandle loading = showLoadingDialog(this, theme(), detailLoadingText());
    QString baseAddress = SetupAccess::baseAddress();
    QString token = SetupAccess::token();
    const Result<DeviceSetupDetail> detail = co_await fetchDeviceSetupDetail(baseAddress, token, setupId);
    if (!self) {
        co_return;
    }
    loading.close();
    if (!detail) {
        showErrorPopup(this, theme(), { .title = detailFailureTitle(), .message = detail.error() });
        co_return;
    }
    // The wizard and the offset screen both read the setup from the holder, so it must be filled
    // before either is pushed.
    setupHolder().setDetailAsEditMode(*detail);
    if (!forOffsets) {
        QString title = trEn(QStringLiteral("Varolan Kurulumu Düzenle"), QStringLiteral("Edit Existing Setup Parameters"));
        co_await openWizard(title);
        co_return;
    }
    Navigator *navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    // OffsetChangeScreen closes with true once the logger has the setup, and reloadOn then reads
    // the list.
    const QVariant result = co_await ScreenResult::pushForResult(navigator, new OffsetChangeScreen(setupHolder()));
    if (self) {
        reloadOn(result);
    }
}

void Setup_List_Screen::askToChangeState(const DeviceSetup &setup)
{
    // An active setup is asked about as "Active Setup to be replaced."; a passive one also gets
    // the warning that it will start recording.
    const QString title = setup.isActive ? trEn(QStringLiteral("Aktif Kurulum"), QStringLiteral("Active Setup"))
                                         : trEn(QStringLiteral("Pasif Kurulum"), QStringLiteral("Passive Setup"));
    QString message = title + QLatin1Char(' ')
        + trEn(QStringLiteral("değiştirilmek üzere."), QStringLiteral("to be replaced.")) + QLatin1Char(' ');
    if (!setup.isActive) {
        message += trEn(QStringLiteral("Aktif edilecek kurulum kayıt yapmaya başlayacaktır!"),
            QStringLiteral("The setup to be activated will start recording!"));
    }
    QPointer<Setup_List_Screen> self(this);
    showQuestionPopup(
        [self, setupId = setup.setupId, isActive = setup.isActive] {
            if (self) {
                self->changeToActiveOrPassive(setupId, isActive);
            }
        },
        this, message, theme(), title);
}

QCoro::Task<> Setup_List_Screen::changeToActiveOrPassive(QString setupId, bool isActive)
{
    if (!SetupAccess::userMayManageSetups()) {
        co_return;
    }
    QPointer<Setup_List_Screen> self(this);
    const DialogHandle loading = showLoadingDialog(this, theme(), detailLoadingText());
    QString baseAddress = SetupAccess::baseAddress();
    QString token = SetupAccess::token();
    Result<bool> changed = false;
    // isActive is the state before the change: an active setup is deactivated and a passive one is
    // activated.
    if (isActive) {
        changed = co_await fetchDeActivateSetup(baseAddress, token, setupId);
    } else {
        changed = co_await fetchActivateSetup(baseAddress, token, setupId);
    }
    if (!self) {
        co_return;
    }
    loading.close();
    if (!changed) {
        showErrorPopup(this, theme(), { .title = detailFailureTitle(), .message = changed.error() });
        co_return;
    }
    // The whole list is read again, so the cards take their states from the logger rather than
    // being flipped here.
    getSetupList();
}

void Setup_List_Screen::openTotalizer(const DeviceSetup &setup)
{
    // The totalizer opens only for a passive setup; an active one gets a warning instead.
    if (setup.isActive) {
        showInfoPopup(this,
            trEn(QStringLiteral("Bu işlem aktif kurulumda yapılamaz.\nKurulumu pasife alın."),
                QStringLiteral("This cannot be done in an active setup.\nMake the setup passive.")),
            theme(), trEn(QStringLiteral("Uyarı"), QStringLiteral("Warning")));
        return;
    }
    if (Navigator *navigator = Navigator::of(this)) {
        navigator->push(new TotalizerScreen(setup.setupId));
    }
}

void Setup_List_Screen::reloadOn(const QVariant &result)
{
    if (isTrue(result)) {
        getSetupList();
    }
}

bool Setup_List_Screen::isShown() const
{
    const Navigator *navigator = Navigator::of(this);
    return navigator && navigator->contains(this);
}

bool Setup_List_Screen::isMakingCards() const
{
    return m_cardBuilder->isBusy();
}

void Setup_List_Screen::rebuild()
{
    // The builder is stopped first so that no pending addCard writes into a row that is about to
    // go. The row pointers are cleared for the same reason.
    m_cardBuilder->stop();
    m_cardPairs = nullptr;
    m_cardRow = nullptr;
    while (QLayoutItem *item = m_bodyLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Widgets are hidden at once but deleted later. The retry button's click runs
            // getSetupList, which rebuilds while that button's signal is still being delivered.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    switch (m_state) {
    case State::Loading:
        m_bodyLayout->addWidget(loadingBox(), 0, Qt::AlignHCenter);
        break;
    case State::Failed:
        m_bodyLayout->addWidget(failureBox());
        break;
    case State::NotAllowed: {
        QLabel *refusal = plainLabel(SetupAccess::notAllowedText());
        refusal->setObjectName(QStringLiteral("notAllowedText"));
        refusal->setWordWrap(true);
        m_bodyLayout->addWidget(refusal);
        break;
    }
    case State::Loaded:
        if (m_setupList.isEmpty()) {
            QLabel *empty = plainLabel(trEn(QStringLiteral("Henüz Herhangi bir kurulum yapılmamıştır. Yeni kurulum için "
                                                           "lütfen ekle butonuna basınız."),
                QStringLiteral("No setup has been done yet. Please click the add button for a new installation.")));
            empty->setObjectName(QStringLiteral("emptySetupListText"));
            empty->setWordWrap(true);
            m_bodyLayout->addWidget(empty);
        } else {
            m_bodyLayout->addWidget(cards());
        }
        break;
    }
}

QWidget *Setup_List_Screen::loadingBox()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("setupListLoading"));
    auto *layout = new QVBoxLayout(box);
    layout->setSpacing(12);
    layout->addWidget(new LoadingIndicator, 0, Qt::AlignHCenter);
    QLabel *text = plainLabel(trEn(QStringLiteral("Yükleniyor.."), QStringLiteral("Loading..")));
    text->setObjectName(QStringLiteral("setupListLoadingText"));
    layout->addWidget(text, 0, Qt::AlignHCenter);
    return box;
}

QWidget *Setup_List_Screen::failureBox()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("setupListFailure"));
    auto *layout = new QVBoxLayout(box);
    layout->setSpacing(12);
    QLabel *text = plainLabel(m_failure);
    text->setObjectName(QStringLiteral("setupListFailureText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    auto *retry = new QPushButton(trEn(QStringLiteral("Tekrar Dene"), QStringLiteral("Try Again")));
    retry->setObjectName(QStringLiteral("retryButton"));
    retry->setAccessibleName(retry->text());
    retry->setCursor(Qt::PointingHandCursor);
    retry->setMinimumHeight(40);
    // Retry calls getSetupList directly, which shows Loading and reads the list again.
    connect(retry, &QPushButton::clicked, this, &Setup_List_Screen::getSetupList);
    layout->addWidget(text);
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    return box;
}

QWidget *Setup_List_Screen::cards()
{
    // addCard reads m_shownSetups by position, so it must be set before the builder starts.
    m_shownSetups = shownSetups(m_setupList);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("setupCardList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(cardGap);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("setupCards"));
    m_cardPairs = new QVBoxLayout(area);
    m_cardPairs->setContentsMargins(0, 0, 0, 0);
    m_cardPairs->setSpacing(cardGap);
    column->addWidget(area);
    const qsizetype shown = m_shownSetups.size();
    // The note appears only when setups were left out. It says whether an older active setup was
    // pulled in among the newest.
    if (shown < m_setupList.size()) {
        const auto part = olderActiveIndex(m_setupList) >= 0 ? KorvalisResposiveTable::ShownPart::ActiveAndNewest
                                                             : KorvalisResposiveTable::ShownPart::Newest;
        column->addWidget(KorvalisResposiveTable::rowLimitLabel(int(shown), m_setupList.size(), 0, part));
    }
    // Every card is a few dozen widgets: the first pair now, the others a few a frame, so that a long
    // list neither holds the window nor shows nothing until its last card.
    m_cardBuilder->start(
        shown, [this](qsizetype index) { addCard(index); }, 2);
    return list;
}

void Setup_List_Screen::addCard(qsizetype index)
{
    const DeviceSetup &setup = m_shownSetups.at(index);
    auto *card = new SetupCard(setup);
    card->setObjectName(QStringLiteral("setupCard_%1").arg(index));
    connect(card, &SetupCard::operationChosen, this, [this, setup](SetupCard::Operation operation) {
        switch (operation) {
        case SetupCard::Operation::Edit:
            openDetail(setup.setupId, false);
            break;
        case SetupCard::Operation::ChangeOffset:
            openDetail(setup.setupId, true);
            break;
        case SetupCard::Operation::ActivateOrDeactivate:
            askToChangeState(setup);
            break;
        case SetupCard::Operation::Totalizer:
            openTotalizer(setup);
            break;
        }
    });
    // Cards 0 and 1 share a row, 2 and 3 the next one. An odd count leaves the last row with a
    // single card.
    if (index % 2 == 0) {
        m_cardRow = new ResponsiveRow(gridColumns);
        m_cardPairs->addLayout(m_cardRow);
    } else {
        // The gap between the two cards of a pair: below the first on narrow windows, beside it on wide ones.
        m_cardRow->addSpacing(QSize(0, cardGap), { .xs = gridColumns, .md = 0 });
        m_cardRow->addSpacing(QSize(0, 0), { .xs = 0, .md = 1 });
    }
    // Wide, a pair takes 20 + 1 + 20 = 41 columns with the one-column spacer between the cards.
    // Narrow, each card and the full-width 16-pixel spacer take all 41 columns, so they stack.
    m_cardRow->addWidget(card, cardSpans);
}

void Setup_List_Screen::applyTheme()
{
    const ColorNotifire &colors = theme();
    // Runs at start and on every theme change; the disabled colour is what a user without the
    // right sees on Add.
    m_addButton->setIcon(AppIcons::add(colors.textcolore(), iconSize));
    m_addButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 6px; font-weight: bold; }"
                       "QPushButton:focus { border: 1px solid %1; border-radius: 4px; }"
                       "QPushButton:disabled { color: %2; }")
            .arg(StyleSheet::color(colors.textcolore()), StyleSheet::color(colors.textcolore2())));
    // Labels directly inside the body and its boxes take the text colour; these child selectors do
    // not reach labels inside the cards.
    m_body->setStyleSheet(QStringLiteral("QWidget#setupListBody > QLabel, QWidget#setupListLoading > QLabel,"
                                         " QWidget#setupListFailure > QLabel, QWidget#setupCardList > QLabel"
                                         " { color: %1; }")
                              .arg(StyleSheet::color(colors.textcolore())));
}
