#include "ui/frmOption.h"

#include "core/Colour.h"
#include "core/Constants.h"
#include "text/Sjis.h"
#include "ui/DialogControls.h"
#include "ui/OptionBinding.h"
#include "ui/OptionDialogControls.h"
#include "ui/SetProp.h"
#include "widgets/PaletteColour.h"
#include "widgets/Q_Degit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QUrl>

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

QString t(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Runs of ordinary and of full-width (U+3000) spaces: the blanks of the
// captions that a list box lies over.
QString sp(int n)
{
    return QString(n, QLatin1Char(' '));
}

QString fw(int n)
{
    return QString(n, QChar(0x3000));
}

using optiondialog::Kind;
using optiondialog::WidgetOf;

template <Kind K> typename WidgetOf<K>::type* createControl(const QString& caption, QWidget* parent)
{
    using W = typename WidgetOf<K>::type;
    if constexpr (K == Kind::Label) {
        // Labels wrap at their width and start at their top.
        auto* l = new W(caption, parent);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    } else if constexpr (K == Kind::Button || K == Kind::PageButton) {
        auto* b = new W(caption, parent);
        // Enter in a text box presses nothing.
        b->setAutoDefault(false);
        b->setCheckable(K == Kind::PageButton);
        return b;
    } else if constexpr (K == Kind::ColourButton) {
        auto* b = new W(parent);
        b->setAutoDefault(false);
        return b;
    } else if constexpr (K == Kind::Frame || K == Kind::TickBox || K == Kind::ChoiceButton) {
        return new W(caption, parent);
    } else {
        (void)caption;
        return new W(parent);
    }
}

// Every row's parent is the window or a row above it, so that it exists when
// the row is built.
constexpr std::string_view kNames[] = {
#define VANTA_OPTION_DIALOG_NAME(name, parent, kind, caption, x, y, w, h) #name,
    VANTA_OPTION_DIALOG_CONTROLS(VANTA_OPTION_DIALOG_NAME)
#undef VANTA_OPTION_DIALOG_NAME
};
constexpr std::string_view kParents[] = {
#define VANTA_OPTION_DIALOG_PARENT(name, parent, kind, caption, x, y, w, h) #parent,
    VANTA_OPTION_DIALOG_CONTROLS(VANTA_OPTION_DIALOG_PARENT)
#undef VANTA_OPTION_DIALOG_PARENT
};
constexpr bool parentsComeFirst()
{
    for (size_t row = 0; row < std::size(kNames); ++row) {
        bool found = kParents[row] == "frmOption";
        for (size_t above = 0; above < row && !found; ++above)
            found = kNames[above] == kParents[row];
        if (!found)
            return false;
    }
    return true;
}
static_assert(parentsComeFirst(), "a control's parent must come before it in the table");

// Every option's control in the catalogue is one of the table's.
constexpr bool everyOptionHasItsControl()
{
    for (const OptionTraits& o : kOptionTraits) {
        bool found = false;
        for (std::string_view name : kNames)
            found = found || name == o.control;
        if (!found)
            return false;
    }
    return true;
}
static_assert(everyOptionHasItsControl(), "an option names a control the dialog does not have");

void setBackground(QWidget* w, QColor colour, QPalette::ColorRole role = QPalette::Window)
{
    setPaletteColour(w, role, colour);
    w->setAutoFillBackground(role == QPalette::Window);
}

// The option a control shows, by the catalogue's control name.
Opt optionOf(const QString& controlName)
{
    for (const OptionTraits& o : kOptionTraits)
        if (controlName ==
            QLatin1String(o.control.data(), static_cast<qsizetype>(o.control.size())))
            return o.id;
    throw std::logic_error("options dialog: " + controlName.toStdString() + " shows no option");
}

// A picker's filter: description NUL pattern NUL for each pair, then one more NUL.
QByteArray filterOf(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QByteArray filter;
    for (const auto& [description, pattern] : pairs) {
        filter += sjis::fromUnicode(t(description));
        filter += '\0';
        filter += sjis::fromUnicode(t(pattern));
        filter += '\0';
    }
    filter += '\0';
    return filter;
}

const QColor kDialogGrey = QColor::fromRgb(argbFromColorref(0xC0C0C0));

} // namespace

frmOption::frmOption(const Services& s, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_options(s.options), m_companion(s.companion), m_customColors(s.customColors),
      m_displays(s.displays), m_backlight(s.backlight)
{
    setObjectName(QStringLiteral("frmOption"));
    setWindowTitle(QStringLiteral("オプション"));
    setFixedSize(kClientWidth, kClientHeight);
    QFont face(screenface::pGothic());
    face.setPointSizeF(9);
    setFont(face);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDialogGrey);
    // Disabled captions in a grey that stays legible on the dialog's grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
    setAutoFillBackground(true);
}

frmOption::~frmOption() = default;

bool frmOption::built() const
{
    return m_c.frmOption != nullptr; // the first thing buildControls sets
}

void frmOption::ensureControls()
{
    if (built())
        return;
    buildControls();
    Form_Load();
    new OptionBinding(m_options, *this); // a child of the dialog
    connectHandlers();
    // The rules of the pages from the store's values as they are now.
    Check1_Click();
    for (int i = 0; i < 4; ++i)
        Check3_Click(i);
    Option3_Click();
    chkUseSeiriPrev_Click();
    Option1_Click(0);
    Option5_Click(1);
}

void frmOption::setVisible(bool visible)
{
    if (visible)
        ensureControls();
    QDialog::setVisible(visible);
}

Q_Degit* frmOption::Q_Degit1()
{
    ensureControls();
    return m_c.Q_Degit1;
}

void frmOption::buildControls()
{
    m_c.frmOption = this;
#define VANTA_OPTION_DIALOG_BUILD(name, parent, kind, caption, x, y, w, h)                         \
    m_c.name = createControl<Kind::kind>(caption, m_c.parent);                                     \
    m_c.name->setObjectName(QStringLiteral(#name));                                                \
    m_c.name->setGeometry(x, y, w, h);
    VANTA_OPTION_DIALOG_CONTROLS(VANTA_OPTION_DIALOG_BUILD)
#undef VANTA_OPTION_DIALOG_BUILD

    // Controls without a caption of their own are named, for screen readers,
    // by the caption that stands for them.
    const std::pair<QWidget*, QWidget*> namedBy[] = {
        {m_c.Text2_0, m_c.Label3_0},
        {m_c.Text2_1, m_c.Label3_1},
        {m_c.Command5_0, m_c.Label4_2},
        {m_c.Command5_1, m_c.Label4_3},
        {m_c.Command5_2, m_c.Label4_4},
        {m_c.Combo2, m_c.Label4_5},
        {m_c.txtSelectPanel_0, m_c.Frame6_0},
        {m_c.txtSelectPanel_1, m_c.Frame6_1},
        {m_c.txtSelectPanel_2, m_c.Frame6_2},
        {m_c.Command8_0, m_c.Label6_0},
        {m_c.Command8_1, m_c.Label6_1},
        {m_c.Command8_2, m_c.Label6_2},
        {m_c.Combo4_0, m_c.Check3_0},
        {m_c.Combo4_1, m_c.Check3_1},
        {m_c.Combo4_2, m_c.Check3_2},
        {m_c.Combo4_3, m_c.Check3_3},
        {m_c.Combo4_4, m_c.Check3_3},
        {m_c.Command9_0, m_c.Label8_0},
        {m_c.Command9_1, m_c.Label8_1},
        {m_c.Combo3, m_c.Label9},
        {m_c.txtSelectSound_0, m_c.Label1_0},
        {m_c.txtSelectSound_1, m_c.Label1_1},
        {m_c.txtSelectSound_7, m_c.Option2_0},
        {m_c.Combo1, m_c.Label1_2},
        {m_c.txtSelectSound_8, m_c.Label1_3},
        {m_c.txtSelectSound_9, m_c.Label1_4},
        {m_c.txtSelectSound_10, m_c.Label1_5},
        {m_c.txtSelectSound_3, m_c.Option2_2},
        {m_c.txtSelectSound_4, m_c.Label1_9},
        {m_c.txtSelectSound_5, m_c.Label1_10},
        {m_c.txtSelectSound_6, m_c.Label1_11},
        {m_c.txtSeiriPlgDir, m_c.Label2},
        {m_c.List1, m_c.Label11},
        {m_c.txtPlginComment, m_c.Label13},
        {m_c.Label10, m_c.Option4_2},
        // Its caption is the tick box lying on its edge.
        {m_c.Frame3, m_c.Check1},
    };
    for (const auto& [named, source] : namedBy) {
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(source))
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(source))
            caption = button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(source))
            caption = frame->title();
        named->setAccessibleName(caption.simplified());
    }
    m_c.Command11->setAccessibleName(QStringLiteral("クリア"));

    // The lists lying in the blanks of these captions, in reading order.
    m_c.Check3_0->setBlankCovers({m_c.Combo4_0});
    m_c.Check3_1->setBlankCovers({m_c.Combo4_1});
    m_c.Check3_2->setBlankCovers({m_c.Combo4_2});
    m_c.Check3_3->setBlankCovers({m_c.Combo4_4, m_c.Combo4_3});
    m_c.Label1_2->setBlankCovers({m_c.Combo1});

    // A tick box that stands in for its frame's caption hides the frame's edge.
    QWidget* check1 = m_c.Check1;
    check1->setBackgroundRole(QPalette::Window); // not its own lighter button colour
    check1->setAutoFillBackground(true);
    setBackground(m_c.Label12, QColor(255, 255, 0));

    auto* date = m_c.Label10;
    date->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* notes = m_c.txtPlginComment;
    notes->setReadOnly(true);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackground(notes, kDialogGrey, QPalette::Base);

    // A cross: "r" in the Marlett symbol font, or the multiplication sign
    // where that font is missing.
    auto* clear = m_c.Command11;
    if (QFontDatabase::families().contains(QStringLiteral("Marlett"))) {
        clear->setText(QStringLiteral("r"));
        clear->setFont(QFont(QStringLiteral("Marlett")));
    } else {
        clear->setText(QStringLiteral("×"));
    }

    m_c.Q_Degit1->setValue(123);
    applyDigitPreviewColours();

    const QStringList fontModes = {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"),
                                   QStringLiteral("漢字はゴシック、それ以外は明朝"),
                                   QStringLiteral("漢字は明朝、それ以外はゴシック"),
                                   QStringLiteral("英数字はゴシック、それ以外は明朝")};
    auto* combo3 = m_c.Combo3;
    combo3->addItems(fontModes);
    combo3->setCurrentIndex(-1);
}

// The lists' entries, and the preview cell's size. The selections, like
// every control's value, come from the store, whose first values are the
// ones this load gives (first entries, today's date in Label10).
void frmOption::Form_Load()
{
    m_c.Q_Degit1->setDegitSize(0);
    for (int i = 1; i <= panel::kFareCells; ++i)
        for (QComboBox* cell : {m_c.Combo4_0, m_c.Combo4_1, m_c.Combo4_2, m_c.Combo4_3})
            cell->addItem(QString::number(i));
    for (int i = 1; i <= faretable::kColumns; ++i) {
        m_c.Combo1->addItem(QString::number(i));
        m_c.Combo4_4->addItem(QString::number(i));
    }
    AddComboItem();
}

void frmOption::AddComboItem()
{
    struct Entry
    {
        const char* stem;
        int number;
    };
    static constexpr std::array<Entry, 12> kEntries{{
        {"1,2,3...", 24},
        {"0,1,2...", 23},
        {"「なし」、1,2...", 23},
        {"「なし」、2,3...", 24},
        {"「無券」、1,2...", 23},
        {"「無券」、2,3...", 24},
        {"「券なし」、1,2...", 23},
        {"「券なし」、2,3...", 24},
        {"「券無し」、1,2...", 23},
        {"「券無し」、2,3...", 24},
        {"(無地)、1,2...", 23},
        {"(無地)、2,3...", 24},
    }};
    auto* combo = m_c.Combo2;
    for (size_t i = 0; i < kEntries.size(); ++i) {
        // The number as printed with its sign position: a space before it.
        QString entry =
            t(kEntries[i].stem) + QStringLiteral(" ") + QString::number(kEntries[i].number);
        if (i == 0)
            entry += QStringLiteral(" （既定の表示）");
        combo->addItem(entry);
    }
    combo->setCurrentIndex(0);
}

void frmOption::connectHandlers()
{
    const auto clicked = [this](QPushButton* button, auto handler) {
        connect(button, &QPushButton::clicked, this, handler);
    };

    auto* pages = new QButtonGroup(this);
    for (int i = 0; i < kPageCount; ++i)
        pages->addButton(pageButtons()[static_cast<size_t>(i)], i);
    connect(pages, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            Option1_Click(id);
    });
    auto* soundPages = new QButtonGroup(this);
    soundPages->addButton(m_c.Option5_0, 0);
    soundPages->addButton(m_c.Option5_1, 1);
    connect(soundPages, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            Option5_Click(id);
    });

    clicked(m_c.Command4, [this] { Command4_Click(); });
    // The preview page's buttons belong to the ticket preview.
    clicked(m_c.Command1, [this] { emit Command1_Click(); });
    clicked(m_c.Command11, [this] { emit Command11_Click(); });
    clicked(m_c.Command7, [this] { emit Command7_Click(); });
    const std::array<QPushButton*, 2> command3{m_c.Command3_0, m_c.Command3_1};
    const std::array<QPushButton*, 2> command10{m_c.Command10_0, m_c.Command10_1};
    for (int i = 0; i < 2; ++i) {
        clicked(command3[static_cast<size_t>(i)], [this, i] { Command3_Click(i); });
        clicked(command10[static_cast<size_t>(i)], [this, i] { Command10_Click(i); });
    }
    // Each colour button picks its own option's colour.
    for (ColourButton* b :
         {m_c.Command9_0, m_c.Command9_1, m_c.Command5_0, m_c.Command5_1, m_c.Command5_2})
        clicked(b, [this, b] { GetBtnColor(b); });
    for (ColourButton* b : {m_c.Command8_0, m_c.Command8_1, m_c.Command8_2})
        clicked(b, [this, b] {
            GetBtnColor(b);
            applyDigitPreviewColours(); // whether or not the colour changed
        });
    const std::array<QPushButton*, 3> command6{m_c.Command6_0, m_c.Command6_1, m_c.Command6_2};
    for (int i = 0; i < 3; ++i)
        clicked(command6[static_cast<size_t>(i)], [this, i] { Command6_Click(i); });
    for (const auto& [index, button] : soundButtons())
        clicked(button, [this, i = index] { cmdSelectSound_Click(i); });

    connect(&m_options, &OptionModel::changed, this, &frmOption::optionChanged);
}

std::array<QPushButton*, frmOption::kPageCount> frmOption::pageButtons() const
{
    return {m_c.Option1_0, m_c.Option1_1, m_c.Option1_2,
            m_c.Option1_3, m_c.Option1_4, m_c.Option1_5};
}

std::array<std::pair<int, QPushButton*>, 10> frmOption::soundButtons() const
{
    // cmdSelectSound(2) does not exist.
    return {{{0, m_c.cmdSelectSound_0},
             {1, m_c.cmdSelectSound_1},
             {3, m_c.cmdSelectSound_3},
             {4, m_c.cmdSelectSound_4},
             {5, m_c.cmdSelectSound_5},
             {6, m_c.cmdSelectSound_6},
             {7, m_c.cmdSelectSound_7},
             {8, m_c.cmdSelectSound_8},
             {9, m_c.cmdSelectSound_9},
             {10, m_c.cmdSelectSound_10}}};
}

QLineEdit* frmOption::soundBox(int index) const
{
    const std::array<QLineEdit*, 11> boxes{
        m_c.txtSelectSound_0, m_c.txtSelectSound_1, nullptr,
        m_c.txtSelectSound_3, m_c.txtSelectSound_4, m_c.txtSelectSound_5,
        m_c.txtSelectSound_6, m_c.txtSelectSound_7, m_c.txtSelectSound_8,
        m_c.txtSelectSound_9, m_c.txtSelectSound_10};
    return boxes.at(static_cast<size_t>(index));
}

void frmOption::applyDigitPreviewColours()
{
    // Unbuilt, the cell takes them from the store when it is made.
    if (!built())
        return;
    m_c.Q_Degit1->setBackColor(m_options.colour(Opt::DegitBackColor));
    m_c.Q_Degit1->setBaseForeColor(m_options.colour(Opt::DegitBaseColor));
    m_c.Q_Degit1->setDegitForeColor(m_options.colour(Opt::DegitLitColor));
}

void frmOption::Option1_Click(int index)
{
    const std::array<QWidget*, kPageCount> pages{m_c.Frame1_0, m_c.Frame1_1, m_c.Frame1_2,
                                                 m_c.Frame1_3, m_c.Frame1_4, m_c.Frame1_5};
    pageButtons().at(static_cast<size_t>(index))->setChecked(true);
    for (int i = 0; i < kPageCount; ++i)
        pages[static_cast<size_t>(i)]->setVisible(i == index);
    pages.at(static_cast<size_t>(index))->raise();
}

void frmOption::Option5_Click(int index)
{
    const std::array<QPushButton*, 2> buttons{m_c.Option5_0, m_c.Option5_1};
    const std::array<QWidget*, 2> pages{m_c.Frame2_0, m_c.Frame2_1};
    buttons.at(static_cast<size_t>(index))->setChecked(true);
    for (int i = 0; i < 2; ++i)
        pages[static_cast<size_t>(i)]->setVisible(i == index);
    pages.at(static_cast<size_t>(index))->raise();
}

void frmOption::Command4_Click()
{
    SetProp(m_options, m_displays, m_backlight);
    hide();
}

void frmOption::closeEvent(QCloseEvent* event)
{
    if (isVisible())
        Command4_Click();
    event->accept();
}

QString frmOption::GetPathString()
{
    return sjis::toUnicode(m_companion.Vo3FolderDlg(
        this, sjis::fromUnicode(QStringLiteral("フォルダーを選択してください"))));
}

void frmOption::Command3_Click(int index)
{
    const QString folder = GetPathString();
    if (!folder.isEmpty())
        m_options.setText(optionOf(folderBox(index)->objectName()), folder);
}

void frmOption::Command10_Click(int index)
{
    // The desktop's file manager on the folder; whether it opens is not looked
    // at. Anything but a folder is left alone: the desktop would open a file
    // with its own program, or run it if it is a launcher.
    const QFileInfo folder(m_options.text(optionOf(folderBox(index)->objectName())));
    if (!folder.filePath().isEmpty() && folder.isDir())
        (void)QDesktopServices::openUrl(QUrl::fromLocalFile(folder.absoluteFilePath()));
}

void frmOption::GetBtnColor(ColourButton* button)
{
    uint32_t colour = button->BackColor();
    if (m_companion.Vo3ChooseColor(this, colour, m_customColors) != 0)
        m_options.setColour(optionOf(button->objectName()), colour);
}

void frmOption::Command6_Click(int index)
{
    static const QByteArray kFilter = filterOf({{"ビットマップ(*.bmp)", "*.bmp"},
                                                {"GIF画像(*.gif)", "*.gif"},
                                                {"JPEG画像(*.jpg)", "*.jpg"}});
    const QString path = sjis::toUnicode(m_companion.Vo3FileDlg(
        this, 0, kFilter, QByteArray(), sjis::fromUnicode(QStringLiteral("パネル画像の選択"))));
    if (!path.isEmpty())
        m_options.setText(optionOf(panelBoxes().at(static_cast<size_t>(index))->objectName()),
                          path);
}

void frmOption::cmdSelectSound_Click(int index)
{
    static const QByteArray kFilter = filterOf({{"Waveサウンド(*.wav)", "*.wav"},
                                                {"MP3サウンド(*.mp3)", "*.mp3"},
                                                {"MIDIシーケンス(*.mid)", "*.mid"}});
    const QString path = sjis::toUnicode(m_companion.Vo3FileDlg(
        this, 0, kFilter, QByteArray(), sjis::fromUnicode(QStringLiteral("サウンドの選択"))));
    if (!path.isEmpty())
        m_options.setText(optionOf(soundBox(index)->objectName()), path);
}

void frmOption::optionChanged(Opt id)
{
    switch (traitsOf(id).group) {
    case ChoiceGroup::PanelMode:
    case ChoiceGroup::PanelOff:
    case ChoiceGroup::PanelOn1:
    case ChoiceGroup::PanelOn2:
        // A button's click happens when it becomes selected, not when it loses
        // the selection or is restored as unselected.
        if (m_options.isSelected(id))
            Option3_Click();
        return;
    default:
        break;
    }
    switch (id) {
    case Opt::SeiriAutoDisp:
        Check1_Click();
        break;
    case Opt::InfoStopOn:
        Check3_Click(0);
        break;
    case Opt::InfoSeiriOn:
        Check3_Click(1);
        break;
    case Opt::InfoRouteOn:
        Check3_Click(2);
        break;
    case Opt::InfoColumnOn:
        Check3_Click(3);
        break;
    case Opt::UseSeiriPrev:
        chkUseSeiriPrev_Click();
        break;
    default:
        break;
    }
}

// Each change of the tick flips the frame, starting from unticked and
// disabled, so the frame is enabled exactly while Check1 is ticked.
void frmOption::Check1_Click()
{
    m_c.Frame3->setEnabled(m_options.tick(Opt::SeiriAutoDisp) != 0);
}

// The controls of line index are enabled exactly while it is ticked;
// "0から数える" keeps its own tick meanwhile.
void frmOption::Check3_Click(int index)
{
    const std::array<std::pair<Opt, std::vector<QWidget*>>, 4> lines{{
        {Opt::InfoStopOn, {m_c.Combo4_0, m_c.Check3_4}},
        {Opt::InfoSeiriOn, {m_c.Combo4_1}},
        {Opt::InfoRouteOn, {m_c.Combo4_2}},
        {Opt::InfoColumnOn, {m_c.Combo4_3, m_c.Combo4_4}},
    }};
    if (index < 0 || index >= static_cast<int>(lines.size()))
        return; // "0から数える" has no line of its own
    const auto& [line, controls] = lines[static_cast<size_t>(index)];
    const bool on = m_options.tick(line) != 0;
    for (QWidget* w : controls)
        w->setEnabled(on);
}

void frmOption::Option3_Click()
{
    const bool show = !m_options.isSelected(Opt::PanelMode0);
    for (QWidget* frame : {m_c.Frame6_0, m_c.Frame6_1, m_c.Frame6_2}) {
        frame->setEnabled(show);
        frame->setVisible(show);
    }
}

void frmOption::chkUseSeiriPrev_Click()
{
    const bool on = m_options.tick(Opt::UseSeiriPrev) != 0;
    for (QWidget* frame : {m_c.Frame10, m_c.Frame7}) {
        frame->setEnabled(on);
        frame->setVisible(on);
    }
}

QListWidget* frmOption::List1()
{
    ensureControls();
    return m_c.List1;
}

void frmOption::setPropertyLines(const QStringList& lines)
{
    List1()->clear();
    List1()->addItems(lines);
}

QWidget* frmOption::txtPlginComment()
{
    ensureControls();
    return m_c.txtPlginComment;
}

QLineEdit* frmOption::folderBox(int index) const
{
    return std::array<QLineEdit*, 2>{m_c.Text2_0, m_c.Text2_1}.at(static_cast<size_t>(index));
}

std::array<QLineEdit*, 3> frmOption::panelBoxes() const
{
    return {m_c.txtSelectPanel_0, m_c.txtSelectPanel_1, m_c.txtSelectPanel_2};
}

void frmOption::clearComment()
{
    ensureControls();
    m_c.txtPlginComment->clear();
}
