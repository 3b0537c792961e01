#include "ui/frmOption.h"

#include "core/Colour.h"
#include "text/Sjis.h"
#include "ui/DialogControls.h"
#include "ui/OptionBinding.h"
#include "ui/SetProp.h"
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

enum class Kind
{
    Frame,
    Label,
    TextBox,
    Button,
    PageButton,
    TickBox,
    ChoiceButton,
    List,
    ColourButton,
    DigitCell,
    ListBox,
    NotesBox,
};

struct ControlRow
{
    const char* name;
    const char* parent; // "frmOption" for the window itself
    Kind kind;
    QString caption;
    QRect place; // in the parent's client area
};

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

// Every control in creation order, which is also the stacking order: a
// control that lies over another (a tick box on a frame's edge, a list in a
// caption's blank, a caption over its highlight bar) comes after it.
// clang-format off
std::vector<ControlRow> controlTable()
{
    using K = Kind;
    std::vector<ControlRow> c = {
        // The pages, one above the other, and the page buttons.
        {"Frame1_0", "frmOption", K::Frame, t("運賃データと放送用データ"), {97, 5, 533, 333}},
        {"Frame1_1", "frmOption", K::Frame, t("パネルと整理券番号表示"), {97, 5, 533, 333}},
        {"Frame1_2", "frmOption", K::Frame, t("デジタル部品と情報用数字"), {97, 5, 533, 333}},
        {"Frame1_3", "frmOption", K::Frame, t("停名の設定"), {97, 5, 533, 333}},
        {"Frame1_4", "frmOption", K::Frame, t("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"), {97, 5, 533, 333}},
        {"Frame1_5", "frmOption", K::Frame, t("整理券プレビュー"), {97, 5, 533, 333}},
        {"Option1_0", "frmOption", K::PageButton, t("運賃データと") + fw(1) + t("放送用データ"), {6, 3, 83, 56}},
        {"Option1_1", "frmOption", K::PageButton, t("パネルと整理券番号表示"), {6, 60, 83, 56}},
        {"Option1_2", "frmOption", K::PageButton, t("デジタル部品と情報用数字"), {6, 116, 83, 56}},
        {"Option1_3", "frmOption", K::PageButton, t("停名の設定"), {6, 172, 83, 56}},
        {"Option1_4", "frmOption", K::PageButton, t("サウンド"), {6, 228, 83, 56}},
        {"Option1_5", "frmOption", K::PageButton, fw(2) + t("整理券") + fw(3) + t("プレビュー"), {6, 284, 83, 56}},
        {"Command4", "frmOption", K::Button, t("OK"), {533, 343, 92, 25}},

        // Page 0: the data folders.
        {"Label3_0", "Frame1_0", K::Label, t("運賃データ(*.hy3)のあるフォルダー："), {18, 33, 190, 20}},
        {"Text2_0", "Frame1_0", K::TextBox, {}, {31, 53, 443, 21}},
        {"Command3_0", "Frame1_0", K::Button, t("..."), {476, 52, 49, 24}},
        {"Command10_0", "Frame1_0", K::Button, t("上記運賃データの場所をエクスプローラで開く"), {33, 80, 295, 26}},
        {"Label3_1", "Frame1_0", K::Label, t("放送用データ(*****Tp.csv)のあるフォルダー："), {19, 125, 251, 20}},
        {"Text2_1", "Frame1_0", K::TextBox, {}, {32, 142, 443, 21}},
        {"Command3_1", "Frame1_0", K::Button, t("..."), {477, 141, 49, 24}},
        {"Command10_1", "Frame1_0", K::Button, t("上記放送用データの場所をエクスプローラで開く"), {35, 169, 295, 26}},

        // Page 1: ticket numbers and panel pictures.
        {"Frame3", "Frame1_1", K::Frame, {}, {9, 20, 233, 259}},
        {"Check1", "Frame1_1", K::TickBox, t("整理券番号自動表示機能を使用"), {19, 21, 189, 14}},
        {"Label15", "Frame3", K::Label, t("※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"), {7, 20, 217, 38}},
        {"Label4_1", "Frame3", K::Label, t("整理券番号のバックライトカラー(文字色)"), {10, 66, 210, 17}},
        {"Label4_2", "Frame3", K::Label, t("OFF："), {17, 84, 32, 17}},
        {"Label4_3", "Frame3", K::Label, t("ON1："), {83, 85, 32, 17}},
        {"Label4_4", "Frame3", K::Label, t("ON2："), {154, 85, 32, 17}},
        {"Command5_0", "Frame3", K::ColourButton, {}, {11, 97, 64, 18}},
        {"Command5_1", "Frame3", K::ColourButton, {}, {81, 97, 64, 18}},
        {"Command5_2", "Frame3", K::ColourButton, {}, {150, 97, 64, 18}},
        {"Label4_5", "Frame3", K::Label, t("整理券番号表示設定"), {7, 123, 131, 15}},
        {"Combo2", "Frame3", K::List, {}, {9, 142, 218, 20}},
        {"Check2", "Frame3", K::TickBox, t("数字が1桁の番号は頭に0を付け足す"), {11, 178, 214, 14}},
        {"Frame4", "Frame1_1", K::Frame, t("本体パネル"), {248, 19, 279, 260}},
        {"Option3_0", "Frame4", K::ChoiceButton, t("内蔵しているパネルを自動で割り当てる"), {14, 15, 228, 13}},
        {"Option3_1", "Frame4", K::ChoiceButton, t("個別に設定する"), {14, 34, 104, 13}},
        {"Frame6_0", "Frame4", K::Frame, t("バックライトOFF時の画像："), {10, 56, 261, 59}},
        {"Option3_7", "Frame6_0", K::ChoiceButton, t("内蔵"), {15, 15, 68, 13}},
        {"Option3_6", "Frame6_0", K::ChoiceButton, t("ユーザーパネル"), {109, 15, 104, 13}},
        {"txtSelectPanel_0", "Frame6_0", K::TextBox, {}, {7, 32, 215, 19}},
        {"Command6_0", "Frame6_0", K::Button, t("..."), {227, 31, 28, 20}},
        {"Frame6_1", "Frame4", K::Frame, t("ON1の画像："), {10, 121, 261, 63}},
        {"Option3_3", "Frame6_1", K::ChoiceButton, t("内蔵"), {16, 18, 52, 13}},
        {"Option3_2", "Frame6_1", K::ChoiceButton, t("ユーザーパネル"), {110, 18, 104, 13}},
        {"txtSelectPanel_1", "Frame6_1", K::TextBox, {}, {7, 34, 217, 19}},
        {"Command6_1", "Frame6_1", K::Button, t("..."), {228, 33, 28, 20}},
        {"Frame6_2", "Frame4", K::Frame, t("ON2の画像："), {10, 192, 262, 60}},
        {"Option3_4", "Frame6_2", K::ChoiceButton, t("内蔵"), {17, 16, 52, 13}},
        {"Option3_5", "Frame6_2", K::ChoiceButton, t("ユーザーパネル"), {110, 15, 125, 13}},
        {"txtSelectPanel_2", "Frame6_2", K::TextBox, {}, {7, 32, 216, 19}},
        {"Command6_2", "Frame6_2", K::Button, t("..."), {227, 32, 28, 20}},
        {"Label12", "Frame1_1", K::Label, {}, {28, 287, 336, 13}},
        {"Label5_1", "Frame1_1", K::Label, t("※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分はグレーになりますのでご注意ください。"), {18, 288, 498, 35}},

        // Page 2: digit colours and the info numbers.
        {"Frame5_0", "Frame1_2", K::Frame, t("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"), {10, 19, 514, 55}},
        {"Label6_0", "Frame5_0", K::Label, t("背景色："), {5, 30, 45, 15}},
        {"Command8_0", "Frame5_0", K::ColourButton, {}, {47, 26, 65, 19}},
        {"Label6_1", "Frame5_0", K::Label, t("未発光時の文字色："), {116, 31, 105, 15}},
        {"Command8_1", "Frame5_0", K::ColourButton, {}, {218, 25, 65, 19}},
        {"Label6_2", "Frame5_0", K::Label, t("発光時の文字色："), {289, 31, 92, 15}},
        {"Command8_2", "Frame5_0", K::ColourButton, {}, {380, 27, 65, 19}},
        {"Label6_3", "Frame5_0", K::Label, t("プレビュー"), {452, 11, 57, 15}},
        {"Q_Degit1", "Frame5_0", K::DigitCell, {}, {453, 26, 52, 20}},
        {"Frame5_1", "Frame1_2", K::Frame, t("情報用数字の設定"), {10, 83, 517, 204}},
        {"Check3_0", "Frame5_1", K::TickBox, t("停留所の順番（区間・個数）を、") + fw(6) + sp(2) + t("コマ目に表示する。"), {19, 29, 340, 19}},
        {"Combo4_0", "Frame5_1", K::List, {}, {191, 27, 55, 20}},
        {"Check3_4", "Frame5_1", K::TickBox, t("0から数える"), {373, 30, 83, 19}},
        {"Check3_1", "Frame5_1", K::TickBox, t("整理券番号を、") + sp(2) + fw(6) + t("コマ目に表示する。"), {19, 61, 294, 19}},
        {"Combo4_1", "Frame5_1", K::List, {}, {113, 60, 55, 20}},
        {"Check3_2", "Frame5_1", K::TickBox, t("系統番号を、") + sp(2) + fw(6) + t("コマ目に表示する。"), {19, 92, 294, 19}},
        {"Combo4_2", "Frame5_1", K::List, {}, {102, 92, 55, 20}},
        {"Check3_3", "Frame5_1", K::TickBox, t("データの") + fw(3) + sp(2) + fw(5) + t("列目の値を、") + sp(2) + fw(6) + t("コマ目に表示する。"), {19, 126, 361, 19}},
        {"Combo4_4", "Frame5_1", K::List, {}, {94, 125, 55, 20}},
        {"Combo4_3", "Frame5_1", K::List, {}, {218, 124, 55, 20}},
        {"Label7", "Frame5_1", K::Label, t("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、これら情報用数字は運賃の表示よりも優先されます。"), {18, 167, 455, 26}},

        // Page 3: the stop-name strip.
        {"Label8_0", "Frame1_3", K::Label, t("背景色："), {23, 27, 48, 16}},
        {"Command9_0", "Frame1_3", K::ColourButton, {}, {67, 23, 85, 20}},
        {"Label8_1", "Frame1_3", K::Label, t("文字色："), {164, 26, 48, 16}},
        {"Command9_1", "Frame1_3", K::ColourButton, {}, {209, 22, 85, 20}},
        {"Label9", "Frame1_3", K::Label, t("フォントオプション："), {25, 67, 95, 17}},
        {"Combo3", "Frame1_3", K::List, {}, {127, 64, 251, 20}},
        {"Check4", "Frame1_3", K::TickBox, t("太字（表示の不具合はサポート対象外）"), {135, 93, 240, 14}},

        // Page 4: sounds, with the step and the pre-announcement sub-pages.
        {"Label1_0", "Frame1_4", K::Label, t("系統設定時のサウンド："), {15, 21, 121, 18}},
        {"txtSelectSound_0", "Frame1_4", K::TextBox, {}, {138, 19, 359, 19}},
        {"cmdSelectSound_0", "Frame1_4", K::Button, t("..."), {500, 18, 29, 22}},
        {"Label1_1", "Frame1_4", K::Label, t("リセット時のサウンド："), {17, 48, 121, 18}},
        {"txtSelectSound_1", "Frame1_4", K::TextBox, {}, {138, 45, 359, 19}},
        {"cmdSelectSound_1", "Frame1_4", K::Button, t("..."), {500, 44, 29, 22}},
        {"Option5_1", "Frame1_4", K::PageButton, t("送り・戻し時のサウンド..."), {14, 72, 177, 25}},
        {"Option5_0", "Frame1_4", K::PageButton, t("放送前のサウンド..."), {191, 72, 177, 25}},
        {"Frame2_1", "Frame1_4", K::Frame, t("送り・戻し時のサウンド"), {12, 102, 515, 195}},
        {"Frame8", "Frame2_1", K::Frame, t("再生方法"), {11, 15, 492, 44}},
        {"Option6_0", "Frame8", K::ChoiceButton, t("同期再生(サウンドが完全に再生された後で運賃切り替え)"), {12, 14, 246, 27}},
        {"Option6_1", "Frame8", K::ChoiceButton, t("非同期再生(サウンドを再生しながら運賃切り替え)"), {271, 14, 208, 26}},
        {"Option2_0", "Frame2_1", K::ChoiceButton, t("常に右記のサウンドを鳴らす"), {11, 68, 168, 14}},
        {"txtSelectSound_7", "Frame2_1", K::TextBox, {}, {175, 63, 305, 19}},
        {"cmdSelectSound_7", "Frame2_1", K::Button, t("..."), {482, 62, 29, 22}},
        {"Option2_1", "Frame2_1", K::ChoiceButton, t("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"), {11, 85, 489, 30}},
        {"Label1_2", "Frame2_1", K::Label, t("運賃データの") + sp(24) + fw(9) + t("列目") + sp(21) + t("のデータが、"), {11, 120, 88, 65}},
        {"Combo1", "Frame2_1", K::List, {}, {16, 141, 56, 20}},
        {"Label1_3", "Frame2_1", K::Label, t("「1」の場合"), {107, 121, 58, 18}},
        {"txtSelectSound_8", "Frame2_1", K::TextBox, {}, {167, 118, 309, 19}},
        {"cmdSelectSound_8", "Frame2_1", K::Button, t("..."), {479, 117, 29, 22}},
        {"Label1_4", "Frame2_1", K::Label, t("「2」の場合"), {107, 146, 58, 18}},
        {"txtSelectSound_9", "Frame2_1", K::TextBox, {}, {167, 143, 309, 19}},
        {"cmdSelectSound_9", "Frame2_1", K::Button, t("..."), {479, 142, 29, 22}},
        {"Label1_5", "Frame2_1", K::Label, t("「3」の場合"), {107, 170, 58, 18}},
        {"txtSelectSound_10", "Frame2_1", K::TextBox, {}, {167, 168, 309, 19}},
        {"cmdSelectSound_10", "Frame2_1", K::Button, t("..."), {479, 167, 29, 22}},
        {"Frame2_0", "Frame1_4", K::Frame, t("放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"), {12, 102, 515, 195}},
        {"Frame9", "Frame2_0", K::Frame, t("再生方法"), {17, 16, 486, 48}},
        {"Option7_0", "Frame9", K::ChoiceButton, t("同期再生(サウンドが完全に再生された後で放送開始)"), {13, 15, 240, 27}},
        {"Option7_1", "Frame9", K::ChoiceButton, t("非同期再生(サウンドを再生しながら放送開始)"), {267, 15, 209, 28}},
        {"Option2_2", "Frame2_0", K::ChoiceButton, t("常に右記のサウンドを鳴らす"), {8, 73, 168, 14}},
        {"txtSelectSound_3", "Frame2_0", K::TextBox, {}, {172, 68, 305, 19}},
        {"cmdSelectSound_3", "Frame2_0", K::Button, t("..."), {479, 67, 29, 22}},
        {"Option2_3", "Frame2_0", K::ChoiceButton, t("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす（フラグの内容が1～3以外の場合はサウンドは鳴りません）"), {8, 93, 494, 25}},
        {"Label1_9", "Frame2_0", K::Label, t("「1」の場合"), {7, 127, 58, 18}},
        {"txtSelectSound_4", "Frame2_0", K::TextBox, {}, {67, 123, 409, 19}},
        {"cmdSelectSound_4", "Frame2_0", K::Button, t("..."), {479, 122, 29, 22}},
        {"Label1_10", "Frame2_0", K::Label, t("「2」の場合"), {7, 149, 58, 18}},
        {"txtSelectSound_5", "Frame2_0", K::TextBox, {}, {67, 145, 409, 19}},
        {"cmdSelectSound_5", "Frame2_0", K::Button, t("..."), {479, 144, 29, 22}},
        {"Label1_11", "Frame2_0", K::Label, t("「3」の場合"), {7, 171, 58, 18}},
        {"txtSelectSound_6", "Frame2_0", K::TextBox, {}, {67, 168, 409, 19}},
        {"cmdSelectSound_6", "Frame2_0", K::Button, t("..."), {479, 167, 29, 22}},
        {"Label1_7", "Frame1_4", K::Label, t("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了承ください。"), {17, 300, 416, 30}},

        // Page 5: the ticket preview.
        {"chkUseSeiriPrev", "Frame1_5", K::TickBox, t("整理券プレビュー機能を使用する"), {22, 15, 214, 19}},
        {"Frame10", "Frame1_5", K::Frame, t("整理券プラグイン設定"), {10, 36, 516, 176}},
        {"Label2", "Frame10", K::Label, t("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："), {14, 18, 423, 14}},
        {"txtSeiriPlgDir", "Frame10", K::TextBox, {}, {15, 31, 415, 20}},
        {"Command1", "Frame10", K::Button, t("..."), {431, 31, 35, 20}},
        {"Command11", "Frame10", K::Button, {}, {469, 31, 35, 20}},
        {"Label11", "Frame10", K::Label, t("上記プラグインのプロパティ："), {13, 54, 182, 14}},
        {"List1", "Frame10", K::ListBox, {}, {6, 68, 301, 100}},
        {"Label13", "Frame10", K::Label, t("上記プラグインの特記事項："), {311, 54, 188, 14}},
        {"txtPlginComment", "Frame10", K::NotesBox, {}, {311, 67, 197, 101}},
        {"Frame7", "Frame1_5", K::Frame, t("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"), {10, 219, 516, 109}},
        {"Option4_0", "Frame7", K::ChoiceButton, t("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"), {16, 16, 390, 16}},
        {"Option4_1", "Frame7", K::ChoiceButton, t("システムの日付を使用（系統設定した時点の日付を保持）"), {16, 37, 377, 16}},
        {"Label14", "Frame7", K::Label, t("系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付変更を行いません。"), {36, 54, 463, 25}},
        {"Option4_2", "Frame7", K::ChoiceButton, t("右記の日付に固定"), {16, 85, 133, 16}},
        {"Label10", "Frame7", K::Label, {}, {149, 84, 89, 19}},
        {"Command7", "Frame7", K::Button, t("日付選択..."), {242, 83, 78, 21}},
    };
    return c;
}
// clang-format on

QWidget* createControl(Kind kind, const QString& caption, QWidget* parent)
{
    switch (kind) {
    case Kind::Frame:
        return new Frame(caption, parent);
    case Kind::Label: {
        // Labels wrap at their width and start at their top.
        auto* l = new CaptionLabel(caption, parent);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    }
    case Kind::TextBox:
        return new QLineEdit(parent);
    case Kind::Button:
    case Kind::PageButton: {
        QPushButton* b = kind == Kind::Button ? new QPushButton(caption, parent)
                                              : new CaptionButton(caption, parent);
        // Enter in a text box presses nothing.
        b->setAutoDefault(false);
        b->setCheckable(kind == Kind::PageButton);
        return b;
    }
    case Kind::TickBox:
        return new TickBox(caption, parent);
    case Kind::ChoiceButton:
        return new ChoiceButton(caption, parent);
    case Kind::List:
        return new QComboBox(parent);
    case Kind::ColourButton: {
        auto* b = new ColourButton(parent);
        b->setAutoDefault(false);
        return b;
    }
    case Kind::DigitCell:
        return new Q_Degit(parent);
    case Kind::ListBox:
        return new QListWidget(parent);
    case Kind::NotesBox:
        return new QPlainTextEdit(parent);
    }
    return nullptr;
}

void setBackground(QWidget* w, QColor colour, QPalette::ColorRole role = QPalette::Window)
{
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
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

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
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
    QFont face(QStringLiteral("ＭＳ Ｐゴシック"));
    face.setPointSizeF(9);
    setFont(face);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kDialogGrey);
    // Disabled captions in a grey that stays legible on the dialog's grey.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
    setAutoFillBackground(true);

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

frmOption::~frmOption() = default;

template <class T> T* frmOption::control(const QString& name) const
{
    auto* w = qobject_cast<T*>(m_controls.value(name));
    Q_ASSERT_X(w, "frmOption", qPrintable(name));
    return w;
}

void frmOption::buildControls()
{
    m_controls.insert(objectName(), this);
    for (const ControlRow& c : controlTable()) {
        QWidget* parent = m_controls.value(QLatin1String(c.parent));
        Q_ASSERT_X(parent, "frmOption", c.parent);
        QWidget* w = createControl(c.kind, c.caption, parent);
        w->setObjectName(QLatin1String(c.name));
        w->setGeometry(c.place);
        m_controls.insert(w->objectName(), w);
    }

    // Controls without a caption of their own are named, for screen readers,
    // by the caption that stands for them.
    const std::pair<const char*, const char*> namedBy[] = {
        {"Text2_0", "Label3_0"},
        {"Text2_1", "Label3_1"},
        {"Command5_0", "Label4_2"},
        {"Command5_1", "Label4_3"},
        {"Command5_2", "Label4_4"},
        {"Combo2", "Label4_5"},
        {"txtSelectPanel_0", "Frame6_0"},
        {"txtSelectPanel_1", "Frame6_1"},
        {"txtSelectPanel_2", "Frame6_2"},
        {"Command8_0", "Label6_0"},
        {"Command8_1", "Label6_1"},
        {"Command8_2", "Label6_2"},
        {"Combo4_0", "Check3_0"},
        {"Combo4_1", "Check3_1"},
        {"Combo4_2", "Check3_2"},
        {"Combo4_3", "Check3_3"},
        {"Combo4_4", "Check3_3"},
        {"Command9_0", "Label8_0"},
        {"Command9_1", "Label8_1"},
        {"Combo3", "Label9"},
        {"txtSelectSound_0", "Label1_0"},
        {"txtSelectSound_1", "Label1_1"},
        {"txtSelectSound_7", "Option2_0"},
        {"Combo1", "Label1_2"},
        {"txtSelectSound_8", "Label1_3"},
        {"txtSelectSound_9", "Label1_4"},
        {"txtSelectSound_10", "Label1_5"},
        {"txtSelectSound_3", "Option2_2"},
        {"txtSelectSound_4", "Label1_9"},
        {"txtSelectSound_5", "Label1_10"},
        {"txtSelectSound_6", "Label1_11"},
        {"txtSeiriPlgDir", "Label2"},
        {"List1", "Label11"},
        {"txtPlginComment", "Label13"},
        {"Label10", "Option4_2"},
        // Its caption is the tick box lying on its edge.
        {"Frame3", "Check1"},
    };
    for (const auto& [name, by] : namedBy) {
        QWidget* source = control(QLatin1String(by));
        QString caption;
        if (auto* label = qobject_cast<QLabel*>(source))
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(source))
            caption = button->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(source))
            caption = frame->title();
        control(QLatin1String(name))->setAccessibleName(caption.simplified());
    }
    control(QStringLiteral("Command11"))->setAccessibleName(QStringLiteral("クリア"));

    // The lists lying in the blanks of these captions, in reading order.
    const auto covers = [this](const char* captioned, std::initializer_list<const char*> lists) {
        QList<QWidget*> widgets;
        for (const char* name : lists)
            widgets.append(control(QLatin1String(name)));
        if (auto* box = qobject_cast<TickBox*>(control(QLatin1String(captioned))))
            box->setBlankCovers(widgets);
        else
            control<CaptionLabel>(QLatin1String(captioned))->setBlankCovers(widgets);
    };
    covers("Check3_0", {"Combo4_0"});
    covers("Check3_1", {"Combo4_1"});
    covers("Check3_2", {"Combo4_2"});
    covers("Check3_3", {"Combo4_4", "Combo4_3"});
    covers("Label1_2", {"Combo1"});

    // A tick box that stands in for its frame's caption hides the frame's edge.
    QWidget* check1 = control(QStringLiteral("Check1"));
    check1->setBackgroundRole(QPalette::Window); // not its own lighter button colour
    check1->setAutoFillBackground(true);
    setBackground(control(QStringLiteral("Label12")), QColor(255, 255, 0));

    auto* date = control<CaptionLabel>(QStringLiteral("Label10"));
    date->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* notes = control<QPlainTextEdit>(QStringLiteral("txtPlginComment"));
    notes->setReadOnly(true);
    notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setBackground(notes, kDialogGrey, QPalette::Base);

    // A cross: "r" in the Marlett symbol font, or the multiplication sign
    // where that font is missing.
    auto* clear = control<QPushButton>(QStringLiteral("Command11"));
    if (QFontDatabase::families().contains(QStringLiteral("Marlett"))) {
        clear->setText(QStringLiteral("r"));
        clear->setFont(QFont(QStringLiteral("Marlett")));
    } else {
        clear->setText(QStringLiteral("×"));
    }

    m_degit1 = control<Q_Degit>(QStringLiteral("Q_Degit1"));
    m_degit1->setValue(123);
    applyDigitPreviewColours();

    const QStringList fontModes = {QStringLiteral("ゴシック体"), QStringLiteral("明朝体"),
                                   QStringLiteral("漢字はゴシック、それ以外は明朝"),
                                   QStringLiteral("漢字は明朝、それ以外はゴシック"),
                                   QStringLiteral("英数字はゴシック、それ以外は明朝")};
    auto* combo3 = control<QComboBox>(QStringLiteral("Combo3"));
    combo3->addItems(fontModes);
    combo3->setCurrentIndex(-1);
}

// The lists' entries, and the preview cell's size. The selections, like
// every control's value, come from the store, whose first values are the
// ones this load gives (first entries, today's date in Label10).
void frmOption::Form_Load()
{
    m_degit1->setDegitSize(0);
    for (int i = 1; i <= 24; ++i)
        for (int k = 0; k < 4; ++k)
            control<QComboBox>(indexed("Combo4", k))->addItem(QString::number(i));
    for (int i = 1; i <= 150; ++i) {
        control<QComboBox>(QStringLiteral("Combo1"))->addItem(QString::number(i));
        control<QComboBox>(QStringLiteral("Combo4_4"))->addItem(QString::number(i));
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
    auto* combo = control<QComboBox>(QStringLiteral("Combo2"));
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
    const auto clicked = [this](const QString& name, auto handler) {
        connect(control<QPushButton>(name), &QPushButton::clicked, this, handler);
    };

    auto* pages = new QButtonGroup(this);
    for (int i = 0; i < kPageCount; ++i)
        pages->addButton(control<QPushButton>(indexed("Option1", i)), i);
    connect(pages, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            Option1_Click(id);
    });
    auto* soundPages = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i)
        soundPages->addButton(control<QPushButton>(indexed("Option5", i)), i);
    connect(soundPages, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            Option5_Click(id);
    });

    clicked(QStringLiteral("Command4"), [this] { Command4_Click(); });
    // The preview page's buttons belong to the ticket preview.
    clicked(QStringLiteral("Command1"), [this] { emit Command1_Click(); });
    clicked(QStringLiteral("Command11"), [this] { emit Command11_Click(); });
    clicked(QStringLiteral("Command7"), [this] { emit Command7_Click(); });
    for (int i = 0; i < 2; ++i) {
        clicked(indexed("Command3", i), [this, i] { Command3_Click(i); });
        clicked(indexed("Command10", i), [this, i] { Command10_Click(i); });
        clicked(indexed("Command9", i),
                [this, i] { GetBtnColor(control<ColourButton>(indexed("Command9", i))); });
    }
    for (int i = 0; i < 3; ++i) {
        clicked(indexed("Command5", i),
                [this, i] { GetBtnColor(control<ColourButton>(indexed("Command5", i))); });
        clicked(indexed("Command8", i), [this, i] {
            GetBtnColor(control<ColourButton>(indexed("Command8", i)));
            applyDigitPreviewColours(); // whether or not the colour changed
        });
        clicked(indexed("Command6", i), [this, i] { Command6_Click(i); });
    }
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10})
        clicked(indexed("cmdSelectSound", i), [this, i] { cmdSelectSound_Click(i); });

    connect(&m_options, &OptionModel::changed, this, &frmOption::optionChanged);
}

void frmOption::applyDigitPreviewColours()
{
    m_degit1->setBackColor(m_options.colour(Opt::DegitBackColor));
    m_degit1->setBaseForeColor(m_options.colour(Opt::DegitBaseColor));
    m_degit1->setDegitForeColor(m_options.colour(Opt::DegitLitColor));
}

void frmOption::Option1_Click(int index)
{
    control<QPushButton>(indexed("Option1", index))->setChecked(true);
    for (int i = 0; i < kPageCount; ++i)
        control(indexed("Frame1", i))->setVisible(i == index);
    control(indexed("Frame1", index))->raise();
}

void frmOption::Option5_Click(int index)
{
    control<QPushButton>(indexed("Option5", index))->setChecked(true);
    for (int i = 0; i < 2; ++i)
        control(indexed("Frame2", i))->setVisible(i == index);
    control(indexed("Frame2", index))->raise();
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
        m_options.setText(optionOf(indexed("Text2", index)), folder);
}

void frmOption::Command10_Click(int index)
{
    // The desktop's file manager on the folder; whether it opens is not looked
    // at. Anything but a folder is left alone: the desktop would open a file
    // with its own program, or run it if it is a launcher.
    const QFileInfo folder(m_options.text(optionOf(indexed("Text2", index))));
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
        m_options.setText(optionOf(indexed("txtSelectPanel", index)), path);
}

void frmOption::cmdSelectSound_Click(int index)
{
    static const QByteArray kFilter = filterOf({{"Waveサウンド(*.wav)", "*.wav"},
                                                {"MP3サウンド(*.mp3)", "*.mp3"},
                                                {"MIDIシーケンス(*.mid)", "*.mid"}});
    const QString path = sjis::toUnicode(m_companion.Vo3FileDlg(
        this, 0, kFilter, QByteArray(), sjis::fromUnicode(QStringLiteral("サウンドの選択"))));
    if (!path.isEmpty())
        m_options.setText(optionOf(indexed("txtSelectSound", index)), path);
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
    control(QStringLiteral("Frame3"))->setEnabled(m_options.tick(Opt::SeiriAutoDisp) != 0);
}

// The controls of line index are enabled exactly while it is ticked;
// "0から数える" keeps its own tick meanwhile.
void frmOption::Check3_Click(int index)
{
    static const std::array<std::pair<Opt, std::vector<const char*>>, 4> kLines{{
        {Opt::InfoStopOn, {"Combo4_0", "Check3_4"}},
        {Opt::InfoSeiriOn, {"Combo4_1"}},
        {Opt::InfoRouteOn, {"Combo4_2"}},
        {Opt::InfoColumnOn, {"Combo4_3", "Combo4_4"}},
    }};
    if (index < 0 || index >= static_cast<int>(kLines.size()))
        return; // "0から数える" has no line of its own
    const auto& [line, controls] = kLines[static_cast<size_t>(index)];
    const bool on = m_options.tick(line) != 0;
    for (const char* name : controls)
        control(QLatin1String(name))->setEnabled(on);
}

void frmOption::Option3_Click()
{
    const bool show = !m_options.isSelected(Opt::PanelMode0);
    for (int i = 0; i < 3; ++i) {
        QWidget* frame = control(indexed("Frame6", i));
        frame->setEnabled(show);
        frame->setVisible(show);
    }
}

void frmOption::chkUseSeiriPrev_Click()
{
    const bool on = m_options.tick(Opt::UseSeiriPrev) != 0;
    for (const char* name : {"Frame10", "Frame7"}) {
        QWidget* frame = control(QLatin1String(name));
        frame->setEnabled(on);
        frame->setVisible(on);
    }
}

QListWidget* frmOption::List1() const
{
    return control<QListWidget>(QStringLiteral("List1"));
}

void frmOption::setPropertyLines(const QStringList& lines)
{
    List1()->clear();
    List1()->addItems(lines);
}

QWidget* frmOption::txtPlginComment()
{
    return control<QPlainTextEdit>(QStringLiteral("txtPlginComment"));
}

void frmOption::clearComment()
{
    control<QPlainTextEdit>(QStringLiteral("txtPlginComment"))->clear();
}
