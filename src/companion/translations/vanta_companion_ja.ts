<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>PluginText</name>
    <message>
        <source>ticket plug-in %1: %2</source>
        <translation>整理券プラグイン %1: %2</translation>
    </message>
    <message>
        <source>ticket plug-in %1 can no longer be drawn: %2</source>
        <translation>整理券プラグイン %1 は描画できなくなりました: %2</translation>
    </message>
    <message>
        <source>unknown key &apos;%1&apos; in [%2] is ignored</source>
        <translation>[%2] の不明なキー「%1」は無視します</translation>
    </message>
    <message>
        <source>unknown key &apos;%1&apos; in [%2] is ignored (did you mean %3?)</source>
        <translation>[%2] の不明なキー「%1」は無視します（%3 の誤りではありませんか？）</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a number</source>
        <translation>%1 の「%2」は数値ではありません</translation>
    </message>
    <message>
        <source>%1: %2 is outside %3..%4</source>
        <translation>%1 の %2 が %3..%4 の範囲外です</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; is not a colour RRGGBB</source>
        <translation>%1 の「%2」は RRGGBB 形式の色ではありません</translation>
    </message>
    <message>
        <source>longer than %1 bytes</source>
        <translation>%1 バイトを超えています</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>空です</translation>
    </message>
    <message>
        <source>holds a NUL byte: not a text file</source>
        <translation>NUL バイトがあります。テキストファイルではありません</translation>
    </message>
    <message>
        <source>is not Shift-JIS text</source>
        <translation>Shift-JIS のテキストではありません</translation>
    </message>
    <message>
        <source>[%1] is no section of this format (info, companies, remarks, layout)</source>
        <translation>[%1] はこの形式のセクション（info、companies、remarks、layout）ではありません</translation>
    </message>
    <message>
        <source>stands before the first section</source>
        <translation>最初のセクションより前にあります</translation>
    </message>
    <message>
        <source>expected key = value</source>
        <translation>「キー = 値」の形ではありません</translation>
    </message>
    <message>
        <source>%1 is given twice (first on line %2)</source>
        <translation>%1 が二度指定されています（最初は %2 行目）</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is no version number</source>
        <translation>「%1」はバージョン番号ではありません</translation>
    </message>
    <message>
        <source>version %1 is not known (this reader knows %2)</source>
        <translation>バージョン %1 には対応していません（対応しているのは %2 です）</translation>
    </message>
    <message>
        <source>more than %1 company names</source>
        <translation>会社名が %1 件を超えています</translation>
    </message>
    <message>
        <source>a company name is longer than %1 characters</source>
        <translation>会社名が %1 文字を超えています</translation>
    </message>
    <message>
        <source>[info] lacks %1</source>
        <translation>[info] に %1 がありません</translation>
    </message>
    <message>
        <source>stop_to %1 is before stop_from %2</source>
        <translation>stop_to %1 が stop_from %2 より前です</translation>
    </message>
    <message>
        <source>text needs left, top, width, height, size, weight, align and the text</source>
        <translation>text には left、top、width、height、size、weight、align と文字列が必要です</translation>
    </message>
    <message>
        <source>%1 needs left, top, width, height, size and weight</source>
        <translation>%1 には left、top、width、height、size、weight が必要です</translation>
    </message>
    <message>
        <source>align: &apos;%1&apos; is not left, center or right</source>
        <translation>align の「%1」は left、center、right のいずれでもありません</translation>
    </message>
    <message>
        <source>text has no text</source>
        <translation>text に文字列がありません</translation>
    </message>
    <message>
        <source>font: &apos;%1&apos; is not gothic or mincho</source>
        <translation>font の「%1」は gothic でも mincho でもありません</translation>
    </message>
    <message>
        <source>more than %1 boxes</source>
        <translation>box が %1 個を超えています</translation>
    </message>
    <message>
        <source>box needs left, top, width and height</source>
        <translation>box には left、top、width、height が必要です</translation>
    </message>
    <message>
        <source>more than %1 texts</source>
        <translation>text が %1 個を超えています</translation>
    </message>
    <message>
        <source>more than %1 barcodes</source>
        <translation>barcode が %1 個を超えています</translation>
    </message>
    <message>
        <source>barcode needs left, top, width, height and nw7 or itf</source>
        <translation>barcode には left、top、width、height と nw7 か itf が必要です</translation>
    </message>
    <message>
        <source>barcode: &apos;%1&apos; is not nw7 or itf</source>
        <translation>barcode の「%1」は nw7 でも itf でもありません</translation>
    </message>
    <message>
        <source>barcode: &apos;%1&apos; is not ticket, row or route</source>
        <translation>barcode の「%1」は ticket、row、route のいずれでもありません</translation>
    </message>
    <message>
        <source>barcode: itf takes an even number of digits, not %1</source>
        <translation>barcode: itf の桁数は偶数でなければなりません（%1 桁になっています）</translation>
    </message>
    <message>
        <source>barcode: the box is %1 pixels wide, but %2 with %3 digits and its quiet zones needs at least %4</source>
        <translation>barcode: 枠の幅は %1 ピクセルですが、%3 桁の %2 とクワイエットゾーンには %4 ピクセル以上必要です</translation>
    </message>
    <message>
        <source>[layout] lacks ticket</source>
        <translation>[layout] に ticket がありません</translation>
    </message>
    <message>
        <source>%1 = 1 in [info] but [layout] has no %1</source>
        <translation>[info] は %1 = 1 ですが、[layout] に %1 がありません</translation>
    </message>
    <message>
        <source>[layout] has %1 but [info] says %1 = 0</source>
        <translation>[layout] に %1 がありますが、[info] は %1 = 0 です</translation>
    </message>
    <message>
        <source>barcode_count = %1 but [layout] has %2 barcodes</source>
        <translation>barcode_count = %1 ですが、[layout] の barcode は %2 個です</translation>
    </message>
    <message>
        <source>barcode: its box and quiet zones must stay clear, but the %1 on line %2 reaches into it</source>
        <translation>barcode: 枠とクワイエットゾーンには何も重ねられませんが、%2 行目の %1 が入り込んでいます</translation>
    </message>
    <message>
        <source>%1: size %2 is taller than its box (%3 pixels); it is drawn smaller, to fit</source>
        <translation>%1: 文字サイズ %2 が枠の高さ（%3 ピクセル）を超えるため、収まるように小さく描きます</translation>
    </message>
    <message>
        <source>%1: its box overlaps the %2 on line %3</source>
        <translation>%1: 枠が %3 行目の %2 と重なっています</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>%1 行目: %2</translation>
    </message>
    <message>
        <source>is no file name</source>
        <translation>ファイル名ではありません</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>見つかりません</translation>
    </message>
    <message>
        <source>cannot be opened: %1</source>
        <translation>開けません: %1</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>読み込めません: %1</translation>
    </message>
    <message>
        <source>the first line must be &quot;4SP 1&quot;</source>
        <translation>1 行目は「4SP 1」でなければなりません</translation>
    </message>
</context>
</TS>
