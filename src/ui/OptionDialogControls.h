// The options dialog's controls, listed once: each row names a control, its
// parent, its kind, its caption and its place in the parent's client area.
// frmOption builds them from this table and holds each as a typed member of
// OptionDialogControls, so that a misspelt control does not build.
#pragma once

#include "ui/DialogControls.h"

// Forward declarations are enough for the pointers below; code that creates a control or calls
// into it needs the full class, as frmOption.cpp does for createControl and its handlers.
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Q_Degit;

namespace optiondialog {

// The kind column of the table, resolved at compile time twice over: WidgetOf turns it into the
// member's pointer type, and createControl picks the construction and first settings from it. A
// new kind needs a WidgetOf specialisation, since the primary template is only declared and a row
// using it would not compile, and a look at createControl, whose last branch drops the caption.
enum class Kind
{
    // Takes its caption as the title and serves as parent to other rows, whose left and top then
    // count from this frame's corner. Hiding or disabling it does the same to everything inside,
    // which is how the pages and Option3_Click work.
    Frame,
    // createControl aligns the text to the left and top, so a row may be taller than its text
    // without moving it; Label10 is realigned to the right afterwards.
    Label,
    // Rows leave the caption empty because createControl does not use it here; buildControls gives
    // the box an accessible name from a label, frame or button instead.
    TextBox,
    // A plain push button with auto-default off. Without that, Enter in a text box would press
    // one, as QDialog makes its push buttons auto-default.
    Button,
    // A push button that is also checkable. connectHandlers puts Option1_0 to Option1_5 in one
    // button group and Option5_0 and Option5_1 in another, so one button stays down per group and
    // its toggle switches the page.
    PageButton,
    // Carries its own caption. Where a list lies in a blank run of that caption, as Combo4_0 does
    // in Check3_0, buildControls hands the list to setBlankCovers, in reading order: Check3_3 gets
    // Combo4_4 at left 94 before Combo4_3 at 218.
    TickBox,
    // For a bound button, the catalogue's choice group decides which others it excludes, not the
    // parent frame: OptionBinding puts it into the button group of that choice.
    ChoiceButton,
    // Starts empty; the entries are added in buildControls for Combo3 and in Form_Load for the
    // others, both before OptionBinding selects the stored position.
    List,
    // Shows an option's colour as its background and has no caption. A click runs GetBtnColor,
    // which starts the picker from BackColor() and writes the choice to the store; the button gets
    // the new colour when the store reports the change.
    ColourButton,
    // Used for the preview cell Q_Degit1, which holds the value 123 and takes its three colours
    // from the store in applyDigitPreviewColours.
    DigitCell,
    // Used for List1, whose lines setPropertyLines replaces as a whole on each call.
    ListBox,
    // Used for txtPlginComment, which buildControls makes read-only with a vertical scroll bar
    // that stays visible.
    NotesBox,
};

// The widget class of each kind.
template <Kind> struct WidgetOf;
// clang-format off
template <> struct WidgetOf<Kind::Frame> { using type = ::Frame; };
// OptionBinding and buildControls recognise a label by qobject_cast to QLabel, so a replacement
// class needs that base as well as setBlankCovers, which Label1_2 uses.
template <> struct WidgetOf<Kind::Label> { using type = CaptionLabel; };
template <> struct WidgetOf<Kind::TextBox> { using type = QLineEdit; };
template <> struct WidgetOf<Kind::Button> { using type = QPushButton; };
template <> struct WidgetOf<Kind::PageButton> { using type = CaptionButton; };
// The leading :: names the global widget class, not the enumerator of the same spelling.
// OptionBinding casts it to QCheckBox, so that base carries the three tick states.
template <> struct WidgetOf<Kind::TickBox> { using type = ::TickBox; };
// OptionBinding expects a QRadioButton here and throws while the dialog is being built if a choice
// option's control is anything else.
template <> struct WidgetOf<Kind::ChoiceButton> { using type = ::ChoiceButton; };
// Its index is the stored list position, counted from 0, with -1 for no selection; the entry 1 in
// Combo1 is thus position 0.
template <> struct WidgetOf<Kind::List> { using type = QComboBox; };
template <> struct WidgetOf<Kind::ColourButton> { using type = ::ColourButton; };
template <> struct WidgetOf<Kind::DigitCell> { using type = Q_Degit; };
template <> struct WidgetOf<Kind::ListBox> { using type = QListWidget; };
template <> struct WidgetOf<Kind::NotesBox> { using type = QPlainTextEdit; };
// clang-format on

} // namespace optiondialog

// X(name, parent, kind, caption, left, top, width, height), in creation order,
// which is also the stacking order: a control that lies over another (a tick
// box on a frame's edge, a list in a caption's blank, a caption over its
// highlight bar) comes after it. The parent frmOption is the window itself.
// clang-format off
#define VANTA_OPTION_DIALOG_CONTROLS(X) \
    /* The pages, one above the other, and the page buttons. */ \
    X(Frame1_0, frmOption, Frame, t("運賃データと放送用データ"), 97, 5, 533, 333) \
    X(Frame1_1, frmOption, Frame, t("パネルと整理券番号表示"), 97, 5, 533, 333) \
    X(Frame1_2, frmOption, Frame, t("デジタル部品と情報用数字"), 97, 5, 533, 333) \
    X(Frame1_3, frmOption, Frame, t("停名の設定"), 97, 5, 533, 333) \
    X(Frame1_4, frmOption, Frame, t("サウンド（鳴らさなくてもいい項目にはファイル名を入れないで下さい）"), 97, 5, 533, 333) \
    X(Frame1_5, frmOption, Frame, t("整理券プレビュー"), 97, 5, 533, 333) \
    X(Option1_0, frmOption, PageButton, t("運賃データと") + fw(1) + t("放送用データ"), 6, 3, 83, 56) \
    X(Option1_1, frmOption, PageButton, t("パネルと整理券番号表示"), 6, 60, 83, 56) \
    X(Option1_2, frmOption, PageButton, t("デジタル部品と情報用数字"), 6, 116, 83, 56) \
    X(Option1_3, frmOption, PageButton, t("停名の設定"), 6, 172, 83, 56) \
    X(Option1_4, frmOption, PageButton, t("サウンド"), 6, 228, 83, 56) \
    X(Option1_5, frmOption, PageButton, fw(2) + t("整理券") + fw(3) + t("プレビュー"), 6, 284, 83, 56) \
    X(Command4, frmOption, Button, t("OK"), 533, 343, 92, 25) \
    /* Page 0: the data folders. */ \
    X(Label3_0, Frame1_0, Label, t("運賃データ(*.hy3)のあるフォルダー："), 18, 33, 190, 20) \
    X(Text2_0, Frame1_0, TextBox, QString(), 31, 53, 443, 21) \
    X(Command3_0, Frame1_0, Button, t("..."), 476, 52, 49, 24) \
    X(Command10_0, Frame1_0, Button, t("上記運賃データの場所をエクスプローラで開く"), 33, 80, 295, 26) \
    X(Label3_1, Frame1_0, Label, t("放送用データ(*****Tp.csv)のあるフォルダー："), 19, 125, 251, 20) \
    X(Text2_1, Frame1_0, TextBox, QString(), 32, 142, 443, 21) \
    X(Command3_1, Frame1_0, Button, t("..."), 477, 141, 49, 24) \
    X(Command10_1, Frame1_0, Button, t("上記放送用データの場所をエクスプローラで開く"), 35, 169, 295, 26) \
    /* Page 1: ticket numbers and panel pictures. */ \
    X(Frame3, Frame1_1, Frame, QString(), 9, 20, 233, 259) \
    X(Check1, Frame1_1, TickBox, t("整理券番号自動表示機能を使用"), 19, 21, 189, 14) \
    X(Label15, Frame3, Label, t("※ユーザーパネルに直接番号をデザインしている場合には上記チェックをOFFにしてください。"), 7, 20, 217, 38) \
    X(Label4_1, Frame3, Label, t("整理券番号のバックライトカラー(文字色)"), 10, 66, 210, 17) \
    X(Label4_2, Frame3, Label, t("OFF："), 17, 84, 32, 17) \
    X(Label4_3, Frame3, Label, t("ON1："), 83, 85, 32, 17) \
    X(Label4_4, Frame3, Label, t("ON2："), 154, 85, 32, 17) \
    X(Command5_0, Frame3, ColourButton, QString(), 11, 97, 64, 18) \
    X(Command5_1, Frame3, ColourButton, QString(), 81, 97, 64, 18) \
    X(Command5_2, Frame3, ColourButton, QString(), 150, 97, 64, 18) \
    X(Label4_5, Frame3, Label, t("整理券番号表示設定"), 7, 123, 131, 15) \
    X(Combo2, Frame3, List, QString(), 9, 142, 218, 20) \
    X(Check2, Frame3, TickBox, t("数字が1桁の番号は頭に0を付け足す"), 11, 178, 214, 14) \
    X(Frame4, Frame1_1, Frame, t("本体パネル"), 248, 19, 279, 260) \
    X(Option3_0, Frame4, ChoiceButton, t("内蔵しているパネルを自動で割り当てる"), 14, 15, 228, 13) \
    X(Option3_1, Frame4, ChoiceButton, t("個別に設定する"), 14, 34, 104, 13) \
    X(Frame6_0, Frame4, Frame, t("バックライトOFF時の画像："), 10, 56, 261, 59) \
    X(Option3_7, Frame6_0, ChoiceButton, t("内蔵"), 15, 15, 68, 13) \
    X(Option3_6, Frame6_0, ChoiceButton, t("ユーザーパネル"), 109, 15, 104, 13) \
    X(txtSelectPanel_0, Frame6_0, TextBox, QString(), 7, 32, 215, 19) \
    X(Command6_0, Frame6_0, Button, t("..."), 227, 31, 28, 20) \
    X(Frame6_1, Frame4, Frame, t("ON1の画像："), 10, 121, 261, 63) \
    X(Option3_3, Frame6_1, ChoiceButton, t("内蔵"), 16, 18, 52, 13) \
    X(Option3_2, Frame6_1, ChoiceButton, t("ユーザーパネル"), 110, 18, 104, 13) \
    X(txtSelectPanel_1, Frame6_1, TextBox, QString(), 7, 34, 217, 19) \
    X(Command6_1, Frame6_1, Button, t("..."), 228, 33, 28, 20) \
    X(Frame6_2, Frame4, Frame, t("ON2の画像："), 10, 192, 262, 60) \
    X(Option3_4, Frame6_2, ChoiceButton, t("内蔵"), 17, 16, 52, 13) \
    X(Option3_5, Frame6_2, ChoiceButton, t("ユーザーパネル"), 110, 15, 125, 13) \
    X(txtSelectPanel_2, Frame6_2, TextBox, QString(), 7, 32, 216, 19) \
    X(Command6_2, Frame6_2, Button, t("..."), 227, 32, 28, 20) \
    X(Label12, Frame1_1, Label, QString(), 28, 287, 336, 13) \
    X(Label5_1, Frame1_1, Label, t("※ユーザーパネルには、現在の機種に対応の画像をご使用ください。大きいパネルの場合、はみ出た部分（右・下）が切り取られます。逆に小さいパネルの場合は左上から表示され、余白部分はグレーになりますのでご注意ください。"), 18, 288, 498, 35) \
    /* Page 2: digit colours and the info numbers. */ \
    X(Frame5_0, Frame1_2, Frame, t("デジタル部品の背景色と文字色（時計つきの場合はこの部分も同色となります）"), 10, 19, 514, 55) \
    X(Label6_0, Frame5_0, Label, t("背景色："), 5, 30, 45, 15) \
    X(Command8_0, Frame5_0, ColourButton, QString(), 47, 26, 65, 19) \
    X(Label6_1, Frame5_0, Label, t("未発光時の文字色："), 116, 31, 105, 15) \
    X(Command8_1, Frame5_0, ColourButton, QString(), 218, 25, 65, 19) \
    X(Label6_2, Frame5_0, Label, t("発光時の文字色："), 289, 31, 92, 15) \
    X(Command8_2, Frame5_0, ColourButton, QString(), 380, 27, 65, 19) \
    X(Label6_3, Frame5_0, Label, t("プレビュー"), 452, 11, 57, 15) \
    X(Q_Degit1, Frame5_0, DigitCell, QString(), 453, 26, 52, 20) \
    X(Frame5_1, Frame1_2, Frame, t("情報用数字の設定"), 10, 83, 517, 204) \
    X(Check3_0, Frame5_1, TickBox, t("停留所の順番（区間・個数）を、") + fw(6) + sp(2) + t("コマ目に表示する。"), 19, 29, 340, 19) \
    X(Combo4_0, Frame5_1, List, QString(), 191, 27, 55, 20) \
    X(Check3_4, Frame5_1, TickBox, t("0から数える"), 373, 30, 83, 19) \
    X(Check3_1, Frame5_1, TickBox, t("整理券番号を、") + sp(2) + fw(6) + t("コマ目に表示する。"), 19, 61, 294, 19) \
    X(Combo4_1, Frame5_1, List, QString(), 113, 60, 55, 20) \
    X(Check3_2, Frame5_1, TickBox, t("系統番号を、") + sp(2) + fw(6) + t("コマ目に表示する。"), 19, 92, 294, 19) \
    X(Combo4_2, Frame5_1, List, QString(), 102, 92, 55, 20) \
    X(Check3_3, Frame5_1, TickBox, t("データの") + fw(3) + sp(2) + fw(5) + t("列目の値を、") + sp(2) + fw(6) + t("コマ目に表示する。"), 19, 126, 361, 19) \
    X(Combo4_4, Frame5_1, List, QString(), 94, 125, 55, 20) \
    X(Combo4_3, Frame5_1, List, QString(), 218, 124, 55, 20) \
    X(Label7, Frame5_1, Label, t("デジタル数字の桁ずらし、ゼロ埋めの設定は各部品をダブルクリックして設定してください。また、これら情報用数字は運賃の表示よりも優先されます。"), 18, 167, 455, 26) \
    /* Page 3: the stop-name strip. */ \
    X(Label8_0, Frame1_3, Label, t("背景色："), 23, 27, 48, 16) \
    X(Command9_0, Frame1_3, ColourButton, QString(), 67, 23, 85, 20) \
    X(Label8_1, Frame1_3, Label, t("文字色："), 164, 26, 48, 16) \
    X(Command9_1, Frame1_3, ColourButton, QString(), 209, 22, 85, 20) \
    X(Label9, Frame1_3, Label, t("フォントオプション："), 25, 67, 95, 17) \
    X(Combo3, Frame1_3, List, QString(), 127, 64, 251, 20) \
    X(Check4, Frame1_3, TickBox, t("太字（表示の不具合はサポート対象外）"), 135, 93, 240, 14) \
    /* Page 4: sounds, with the step and the pre-announcement sub-pages. */ \
    X(Label1_0, Frame1_4, Label, t("系統設定時のサウンド："), 15, 21, 121, 18) \
    X(txtSelectSound_0, Frame1_4, TextBox, QString(), 138, 19, 359, 19) \
    X(cmdSelectSound_0, Frame1_4, Button, t("..."), 500, 18, 29, 22) \
    X(Label1_1, Frame1_4, Label, t("リセット時のサウンド："), 17, 48, 121, 18) \
    X(txtSelectSound_1, Frame1_4, TextBox, QString(), 138, 45, 359, 19) \
    X(cmdSelectSound_1, Frame1_4, Button, t("..."), 500, 44, 29, 22) \
    X(Option5_1, Frame1_4, PageButton, t("送り・戻し時のサウンド..."), 14, 72, 177, 25) \
    X(Option5_0, Frame1_4, PageButton, t("放送前のサウンド..."), 191, 72, 177, 25) \
    X(Frame2_1, Frame1_4, Frame, t("送り・戻し時のサウンド"), 12, 102, 515, 195) \
    X(Frame8, Frame2_1, Frame, t("再生方法"), 11, 15, 492, 44) \
    X(Option6_0, Frame8, ChoiceButton, t("同期再生(サウンドが完全に再生された後で運賃切り替え)"), 12, 14, 246, 27) \
    X(Option6_1, Frame8, ChoiceButton, t("非同期再生(サウンドを再生しながら運賃切り替え)"), 271, 14, 208, 26) \
    X(Option2_0, Frame2_1, ChoiceButton, t("常に右記のサウンドを鳴らす"), 11, 68, 168, 14) \
    X(txtSelectSound_7, Frame2_1, TextBox, QString(), 175, 63, 305, 19) \
    X(cmdSelectSound_7, Frame2_1, Button, t("..."), 482, 62, 29, 22) \
    X(Option2_1, Frame2_1, ChoiceButton, t("運賃データ(*.hy3)の特定の列のデータから判断して、以下の指定したサウンドを鳴らす（指定した列のデータの内容が1～3以外の場合はサウンドは鳴りません）"), 11, 85, 489, 30) \
    X(Label1_2, Frame2_1, Label, t("運賃データの") + sp(24) + fw(9) + t("列目") + sp(21) + t("のデータが、"), 11, 120, 88, 65) \
    X(Combo1, Frame2_1, List, QString(), 16, 141, 56, 20) \
    X(Label1_3, Frame2_1, Label, t("「1」の場合"), 107, 121, 58, 18) \
    X(txtSelectSound_8, Frame2_1, TextBox, QString(), 167, 118, 309, 19) \
    X(cmdSelectSound_8, Frame2_1, Button, t("..."), 479, 117, 29, 22) \
    X(Label1_4, Frame2_1, Label, t("「2」の場合"), 107, 146, 58, 18) \
    X(txtSelectSound_9, Frame2_1, TextBox, QString(), 167, 143, 309, 19) \
    X(cmdSelectSound_9, Frame2_1, Button, t("..."), 479, 142, 29, 22) \
    X(Label1_5, Frame2_1, Label, t("「3」の場合"), 107, 170, 58, 18) \
    X(txtSelectSound_10, Frame2_1, TextBox, QString(), 167, 168, 309, 19) \
    X(cmdSelectSound_10, Frame2_1, Button, t("..."), 479, 167, 29, 22) \
    X(Frame2_0, Frame1_4, Frame, t("放送前のサウンド：※音声合成放送機能が有効でない場合は以下の設定は意味を持ちません。"), 12, 102, 515, 195) \
    X(Frame9, Frame2_0, Frame, t("再生方法"), 17, 16, 486, 48) \
    X(Option7_0, Frame9, ChoiceButton, t("同期再生(サウンドが完全に再生された後で放送開始)"), 13, 15, 240, 27) \
    X(Option7_1, Frame9, ChoiceButton, t("非同期再生(サウンドを再生しながら放送開始)"), 267, 15, 209, 28) \
    X(Option2_2, Frame2_0, ChoiceButton, t("常に右記のサウンドを鳴らす"), 8, 73, 168, 14) \
    X(txtSelectSound_3, Frame2_0, TextBox, QString(), 172, 68, 305, 19) \
    X(cmdSelectSound_3, Frame2_0, Button, t("..."), 479, 67, 29, 22) \
    X(Option2_3, Frame2_0, ChoiceButton, t("放送データ(*.Tp.csv)内のフラグから判断して、以下の指定したサウンドを鳴らす（フラグの内容が1～3以外の場合はサウンドは鳴りません）"), 8, 93, 494, 25) \
    X(Label1_9, Frame2_0, Label, t("「1」の場合"), 7, 127, 58, 18) \
    X(txtSelectSound_4, Frame2_0, TextBox, QString(), 67, 123, 409, 19) \
    X(cmdSelectSound_4, Frame2_0, Button, t("..."), 479, 122, 29, 22) \
    X(Label1_10, Frame2_0, Label, t("「2」の場合"), 7, 149, 58, 18) \
    X(txtSelectSound_5, Frame2_0, TextBox, QString(), 67, 145, 409, 19) \
    X(cmdSelectSound_5, Frame2_0, Button, t("..."), 479, 144, 29, 22) \
    X(Label1_11, Frame2_0, Label, t("「3」の場合"), 7, 171, 58, 18) \
    X(txtSelectSound_6, Frame2_0, TextBox, QString(), 67, 168, 409, 19) \
    X(cmdSelectSound_6, Frame2_0, Button, t("..."), 479, 167, 29, 22) \
    X(Label1_7, Frame1_4, Label, t("「放送前のサウンド」再生時は、停名のスクロールが停止することがありますので、あらかじめご了承ください。"), 17, 300, 416, 30) \
    /* Page 5: the ticket preview. */ \
    X(chkUseSeiriPrev, Frame1_5, TickBox, t("整理券プレビュー機能を使用する"), 22, 15, 214, 19) \
    X(Frame10, Frame1_5, Frame, t("整理券プラグイン設定"), 10, 36, 516, 176) \
    X(Label2, Frame10, Label, t("整理券プラグイン（整理券プレビューを使用しない場合は、何も入れないでください）："), 14, 18, 423, 14) \
    X(txtSeiriPlgDir, Frame10, TextBox, QString(), 15, 31, 415, 20) \
    X(Command1, Frame10, Button, t("..."), 431, 31, 35, 20) \
    X(Command11, Frame10, Button, QString(), 469, 31, 35, 20) \
    X(Label11, Frame10, Label, t("上記プラグインのプロパティ："), 13, 54, 182, 14) \
    X(List1, Frame10, ListBox, QString(), 6, 68, 301, 100) \
    X(Label13, Frame10, Label, t("上記プラグインの特記事項："), 311, 54, 188, 14) \
    X(txtPlginComment, Frame10, NotesBox, QString(), 311, 67, 197, 101) \
    X(Frame7, Frame1_5, Frame, t("日付の設定（整理券プラグインが日付の印字をサポートしているときに有効）"), 10, 219, 516, 109) \
    X(Option4_0, Frame7, ChoiceButton, t("システムの日付を使用（整理券印字と同時に日付を更新、デフォルト）"), 16, 16, 390, 16) \
    X(Option4_1, Frame7, ChoiceButton, t("システムの日付を使用（系統設定した時点の日付を保持）"), 16, 37, 377, 16) \
    X(Label14, Frame7, Label, t("系統設定した際の日付が保持され、日付が途中で変わっても次回系統設定するまで整理券の日付変更を行いません。"), 36, 54, 463, 25) \
    X(Option4_2, Frame7, ChoiceButton, t("右記の日付に固定"), 16, 85, 133, 16) \
    X(Label10, Frame7, Label, QString(), 149, 84, 89, 19) \
    X(Command7, Frame7, Button, t("日付選択..."), 242, 83, 78, 21)
// clang-format on

struct OptionDialogControls
{
    // Null until buildControls runs, and built() tests exactly this member. It is set before the
    // first row because rows with parent frmOption expand to m_c.frmOption as their parent widget.
    QWidget* frmOption = nullptr; // the window, parent of the pages
// Uses only the name and kind columns: the row Text2_0 of kind TextBox becomes QLineEdit* Text2_0
// = nullptr. The captions are dropped, so the helpers t, fw and sp need not be declared here, only
// where the build macro uses them. The pointers own nothing; each widget is deleted by its Qt
// parent.
#define VANTA_OPTION_DIALOG_MEMBER(name, parent, kind, caption, x, y, w, h)                        \
    optiondialog::WidgetOf<optiondialog::Kind::kind>::type* name = nullptr;
    // One member per row, in table order. frmOption.cpp expands the same table for the names, the
    // parents and the construction, so a changed row changes them together. Until buildControls
    // has run the members are null, which is why accessors such as List1() call ensureControls
    // first.
    VANTA_OPTION_DIALOG_CONTROLS(VANTA_OPTION_DIALOG_MEMBER)
#undef VANTA_OPTION_DIALOG_MEMBER
};
