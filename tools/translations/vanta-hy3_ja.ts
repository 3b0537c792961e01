<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="ja_JP">
<context>
    <name>ToolText</name>
    <message>
        <source>text is neither UTF-8 nor Shift-JIS</source>
        <translation>文字列が UTF-8 でも Shift-JIS でもありません</translation>
    </message>
    <message>
        <source>%1 "%2" is not a number</source>
        <translation>%1「%2」は数値ではありません</translation>
    </message>
    <message>
        <source>%1 %2 is outside -32768..32767</source>
        <translation>%1 %2 が -32768..32767 の範囲外です</translation>
    </message>
    <message>
        <source>%1 %2 holds %3, which Shift-JIS (code page 932) cannot hold</source>
        <translation>%1 %2 に Shift-JIS (コードページ 932) で表せない %3 があります</translation>
    </message>
    <message>
        <source>%1 %2 holds the control character %3, which the display cannot show</source>
        <translation>%1 %2 に表示器が表示できない制御文字 %3 があります</translation>
    </message>
    <message>
        <source>the first line must be the header: stop name, ticket number, then fare column numbers 1..150</source>
        <translation>1 行目は見出し行（停留所名、整理券番号、続いて運賃列の番号 1..150）でなければなりません</translation>
    </message>
    <message>
        <source>header %1 is not a fare column number 1..150</source>
        <translation>見出し %1 は運賃列の番号 1..150 ではありません</translation>
    </message>
    <message>
        <source>fare column %1 is named twice</source>
        <translation>運賃列 %1 が二度指定されています</translation>
    </message>
    <message>
        <source>more than 301 stops</source>
        <translation>停留所が 301 を超えています</translation>
    </message>
    <message>
        <source>ticket number is missing</source>
        <translation>整理券番号がありません</translation>
    </message>
    <message>
        <source>ticket number</source>
        <translation>整理券番号</translation>
    </message>
    <message>
        <source>value has no fare column in the header line</source>
        <translation>この値に対応する運賃列が見出し行にありません</translation>
    </message>
    <message>
        <source>fare column %1 value</source>
        <translation>運賃列 %1 の値</translation>
    </message>
    <message>
        <source>no header line and no stops</source>
        <translation>見出し行も停留所もありません</translation>
    </message>
    <message>
        <source>%1 stop(s): a route needs at least 2, since section 1 shows row 1 and needs a row after it</source>
        <translation>停留所が %1 件です。区間 1 は 1 行目を表示し、その次の行が必要なため、系統には 2 件以上必要です</translation>
    </message>
    <message>
        <source>stop name</source>
        <translation>停留所名</translation>
    </message>
    <message>
        <source>stop name is longer than 65535 bytes</source>
        <translation>停留所名が 65535 バイトを超えています</translation>
    </message>
    <message>
        <source>announcement</source>
        <translation>アナウンス</translation>
    </message>
    <message>
        <source>an announcement cannot hold a double quote or a line break</source>
        <translation>アナウンスには二重引用符も改行も入れられません</translation>
    </message>
    <message>
        <source>a fare-table file starts with a line [stops]</source>
        <translation>運賃表ファイルは [stops] の行で始まります</translation>
    </message>
    <message>
        <source>the [stops] block has no [fares] block after it</source>
        <translation>[stops] ブロックの後に [fares] ブロックがありません</translation>
    </message>
    <message>
        <source>more than 150 fare sections</source>
        <translation>運賃区間が 150 を超えています</translation>
    </message>
    <message>
        <source>the fare triangle is not square: row %1 holds %2 fare(s), it needs %1 (from sections 1..%1)</source>
        <translation>三角運賃表の形が崩れています。%1 行目の運賃は %2 件ですが、%1 件（区間 1..%1 から）必要です</translation>
    </message>
    <message>
        <source>hole in the fare triangle: no fare from section %1 to %2</source>
        <translation>三角運賃表に欠けがあります。区間 %1 から %2 までの運賃がありません</translation>
    </message>
    <message>
        <source>fare</source>
        <translation>運賃</translation>
    </message>
    <message>
        <source>the [fares] block is empty</source>
        <translation>[fares] ブロックが空です</translation>
    </message>
    <message>
        <source>fare column %1 is filled from the fare triangle (sections 1..%2); extra columns must lie above %2</source>
        <translation>運賃列 %1 は三角運賃表（区間 1..%2）から埋まります。追加の列は %2 より大きくしてください</translation>
    </message>
    <message>
        <source>ticket number %1 has no row in the fare triangle (sections 1..%2)</source>
        <translation>整理券番号 %1 に対応する行が三角運賃表（区間 1..%2）にありません</translation>
    </message>
    <message>
        <source>an announcement line holds three fields: text, link (1 or 0), sound flag (1..3 or 0); this one holds %1</source>
        <translation>アナウンスの行は 3 項目（文、リンク 1 か 0、効果音フラグ 1..3 か 0）ですが、この行は %1 項目です</translation>
    </message>
    <message>
        <source>link</source>
        <translation>リンク</translation>
    </message>
    <message>
        <source>link %1 is neither 1 (step the display) nor 0</source>
        <translation>リンク %1 が 1（表示を送る）でも 0 でもありません</translation>
    </message>
    <message>
        <source>sound flag</source>
        <translation>効果音フラグ</translation>
    </message>
    <message>
        <source>sound flag %1 is outside 0..3</source>
        <translation>効果音フラグ %1 が 0..3 の範囲外です</translation>
    </message>
    <message>
        <source>no announcements</source>
        <translation>アナウンスがありません</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>キャラクタデバイス</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>ブロックデバイス</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>名前付きパイプ</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ソケット</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>通常のファイルではありません</translation>
    </message>
    <message>
        <source>%1: cannot write: %2</source>
        <translation>%1: 書き込めません: %2</translation>
    </message>
    <message>
        <source>it is a symbolic link loop</source>
        <translation>シンボリックリンクが循環しています</translation>
    </message>
    <message>
        <source>it is a symbolic link to a missing file</source>
        <translation>存在しないファイルへのシンボリックリンクです</translation>
    </message>
    <message>
        <source>it is %1, not a regular file</source>
        <translation>%1であり、通常のファイルではありません</translation>
    </message>
    <message>
        <source>%1: cannot write: not a usable file name</source>
        <translation>%1: 書き込めません: 使えないファイル名です</translation>
    </message>
    <message>
        <source>%1: cannot read: %2</source>
        <translation>%1: 読み込めません: %2</translation>
    </message>
    <message>
        <source>not a usable file name</source>
        <translation>使えないファイル名です</translation>
    </message>
    <message>
        <source>%1 bytes, more than the %2 such a file may have</source>
        <translation>%1 バイトあり、このファイルの上限 %2 を超えています</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4</source>
        <translation>%1:%2:%3: %4</translation>
    </message>
    <message>
        <source>%1: out of memory</source>
        <translation>%1: メモリが足りません</translation>
    </message>
    <message>
        <source>%1: %2 byte(s): too short for the 2-byte record count a fare data file starts with</source>
        <translation>%1: %2 バイトしかなく、運賃データファイルの先頭にある 2 バイトのレコード数にも足りません</translation>
    </message>
    <message>
        <source>%1: record count %2 at byte offset 0 is negative</source>
        <translation>%1: バイト位置 0 のレコード数 %2 が負です</translation>
    </message>
    <message>
        <source>%1: record count %2 at byte offset 0 is more than 301</source>
        <translation>%1: バイト位置 0 のレコード数 %2 が 301 を超えています</translation>
    </message>
    <message>
        <source>%1: truncated at byte offset %2: record %3 of %4 is incomplete</source>
        <translation>%1: バイト位置 %2 で途切れています。%4 件中 %3 件目のレコードが不完全です</translation>
    </message>
    <message>
        <source>%1: warning: record %2 at byte offset %3: the stop name is not valid Shift-JIS; bad bytes show as U+FFFD</source>
        <translation>%1: 警告: バイト位置 %3 のレコード %2: 停留所名が正しい Shift-JIS ではありません。不正なバイトは U+FFFD で表します</translation>
    </message>
    <message>
        <source>%1: warning: the file holds no records</source>
        <translation>%1: 警告: レコードがありません</translation>
    </message>
    <message>
        <source>%1: warning: %2 byte(s) after the last record, from byte offset %3, are ignored</source>
        <translation>%1: 警告: 最後のレコードの後、バイト位置 %3 からの %2 バイトは無視します</translation>
    </message>
    <message>
        <source>a stop table for build</source>
        <translation>build 用の停留所表</translation>
    </message>
    <message>
        <source>a fare-table route for triangle</source>
        <translation>triangle 用の運賃表系統</translation>
    </message>
    <message>
        <source>an announcement list for tape</source>
        <translation>tape 用のアナウンス一覧</translation>
    </message>
    <message>
        <source>%1: warning: the display reads this file as Shift-JIS, but it is UTF-8; convert it with: vanta-hy3 tape %1 %1</source>
        <translation>%1: 警告: 表示器はこのファイルを Shift-JIS として読みますが、UTF-8 で保存されています。次のコマンドで変換してください: vanta-hy3 tape %1 %1</translation>
    </message>
    <message>
        <source>%1 announcement(s)</source>
        <translation>アナウンス %1 件</translation>
    </message>
    <message>
        <source>%1 stops</source>
        <translation>停留所 %1 件</translation>
    </message>
    <message>
        <source>%1 (read as %2)</source>
        <translation>%1（%2として読み込み）</translation>
    </message>
    <message>
        <source>%1: %2: %3
</source>
        <translation>%1: %2: %3
</translation>
    </message>
    <message>
        <source>vanta-hy3: %1; see vanta-hy3 --help</source>
        <translation>vanta-hy3: %1。vanta-hy3 --help を参照してください</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>コマンドがありません</translation>
    </message>
    <message>
        <source>--encoding needs a value</source>
        <translation>--encoding に値が必要です</translation>
    </message>
    <message>
        <source>dump has no option %1</source>
        <translation>dump にオプション %1 はありません</translation>
    </message>
    <message>
        <source>encoding "%1" is none of utf-8-bom, utf-8, shift-jis</source>
        <translation>文字コード「%1」は utf-8-bom、utf-8、shift-jis のいずれでもありません</translation>
    </message>
    <message>
        <source>dump takes one file</source>
        <translation>dump にはファイルを 1 つ指定します</translation>
    </message>
    <message>
        <source>check takes one or more files</source>
        <translation>check にはファイルを 1 つ以上指定します</translation>
    </message>
    <message>
        <source>unknown command "%1"</source>
        <translation>不明なコマンド「%1」</translation>
    </message>
    <message>
        <source>%1 takes an input and an output file</source>
        <translation>%1 には入力ファイルと出力ファイルを指定します</translation>
    </message>
    <message>
        <source>standard output: write error: %1
</source>
        <translation>標準出力: 書き込みエラー: %1
</translation>
    </message>
    <message>
        <source>vanta-hy3: make and read the fare display's route files

</source>
        <translation>vanta-hy3: 運賃表示器の系統ファイルを作成・表示します

</translation>
    </message>
    <message>
        <source>  vanta-hy3 dump [--encoding utf-8-bom|utf-8|shift-jis] FILE.hy3
      Writes a fare data file as CSV to standard output, by default UTF-8 with a
      byte-order mark (which spreadsheets open as UTF-8): a header line
      停留所名,整理券番号,1,2,... then one line per stop with its name, ticket number
      and fare columns; zero columns at the end of a line are left off.
      Example: vanta-hy3 dump 120.hy3 &gt; route120.csv

</source>
        <translation>  vanta-hy3 dump [--encoding utf-8-bom|utf-8|shift-jis] FILE.hy3
      運賃データファイルを CSV として標準出力に書き出します。既定は BOM 付きの
      UTF-8 です（表計算ソフトが UTF-8 として開けます）。見出し行
      停留所名,整理券番号,1,2,... の後、停留所ごとに 1 行、名前・整理券番号・
      運賃列を書きます。行末の 0 の列は省きます。
      例: vanta-hy3 dump 120.hy3 &gt; route120.csv

</translation>
    </message>
    <message>
        <source>  vanta-hy3 build IN.csv OUT.hy3
      Writes a fare data file from such a CSV. The header names the fare column
      (1..150) of each value, so '停留所名,整理券番号,1,2,3,30' sets columns 1-3 and
      30. Empty cells are 0; numbers may be full-width (２１０) and carry thousands
      separators ("1,200"); a route has 2..301 stops.
      Example: vanta-hy3 build route1.csv 1.hy3

</source>
        <translation>  vanta-hy3 build IN.csv OUT.hy3
      その形式の CSV から運賃データファイルを作ります。見出しが各値の運賃列
      (1..150) を示すので、'停留所名,整理券番号,1,2,3,30' は列 1-3 と 30 を埋め
      ます。空欄は 0 です。数値は全角 (２１０) でも、桁区切り ("1,200") 付きでも
      構いません。系統の停留所は 2..301 件です。
      例: vanta-hy3 build route1.csv 1.hy3

</translation>
    </message>
    <message>
        <source>  vanta-hy3 triangle IN.csv OUT.hy3
      Builds a route from a triangular fare table. IN.csv holds a line [stops], a stop
      table as for build whose ticket numbers are the fare sections, a line [fares],
      then one line per section j with the fares from sections 1..j to section j.
      At each stop, column k holds the fare from ticket k for every ticket issued so
      far and 0 for the others.
      Example: vanta-hy3 triangle route120.csv 120.hy3

</source>
        <translation>  vanta-hy3 triangle IN.csv OUT.hy3
      三角運賃表から系統を作ります。IN.csv には [stops] の行、整理券番号が運賃
      区間である build と同じ停留所表、[fares] の行、続いて区間 j ごとに区間
      1..j から区間 j までの運賃の行を書きます。各停留所の列 k には、それまでに
      発行された整理券 k からの運賃が入り、まだ発行されていない券は 0 です。
      例: vanta-hy3 triangle route120.csv 120.hy3

</translation>
    </message>
    <message>
        <source>  vanta-hy3 tape IN.csv OUTtp.csv
      Writes an announcement file (Shift-JIS) from lines of text, link (1 steps the
      fare display), sound flag (1..3 chooses a pre-announcement sound). A first
      line whose second and third fields are not numbers is a header and skipped.
      An announcement file saved as UTF-8 is converted to Shift-JIS this way.
      Example: vanta-hy3 tape announcements120.csv 120tp.csv

</source>
        <translation>  vanta-hy3 tape IN.csv OUTtp.csv
      文・リンク (1 で運賃表示を送る)・効果音フラグ (1..3 で前置きの音を選ぶ)
      の行からアナウンスファイル (Shift-JIS) を作ります。2 項目目と 3 項目目が
      数値でない最初の行は見出しとして読み飛ばします。UTF-8 で保存された
      アナウンスファイルもこの方法で Shift-JIS に変換できます。
      例: vanta-hy3 tape announcements120.csv 120tp.csv

</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 は値を取りません</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 に値が必要です</translation>
    </message>
    <message>
        <source>--on-conflict takes lowest, highest or refuse, not "%1"</source>
        <translation>--on-conflict には lowest・highest・refuse のいずれかを指定します（「%1」は使えません）</translation>
    </message>
    <message>
        <source>--missing-fare takes a fare of 0 to 32767 yen, not "%1"</source>
        <translation>--missing-fare には 0 から 32767 円の運賃を指定します（「%1」は使えません）</translation>
    </message>
    <message>
        <source>--numbering takes fares or zones, not "%1"</source>
        <translation>--numbering には fares か zones を指定します（「%1」は使えません）</translation>
    </message>
    <message>
        <source>gtfs has no option %1</source>
        <translation>gtfs にオプション %1 はありません</translation>
    </message>
    <message>
        <source>gtfs takes --list or --all, not both</source>
        <translation>gtfs には --list か --all のどちらか一方を指定します</translation>
    </message>
    <message>
        <source>--list and --all take every route; leave out --route and --trip</source>
        <translation>--list と --all はすべての路線を対象にします。--route と --trip は指定しないでください</translation>
    </message>
    <message>
        <source>gtfs --list takes a feed</source>
        <translation>gtfs --list にはフィードを指定します</translation>
    </message>
    <message>
        <source>gtfs --all takes a feed and an output folder</source>
        <translation>gtfs --all にはフィードと出力フォルダを指定します</translation>
    </message>
    <message>
        <source>gtfs needs --route ROUTE_ID or --trip TRIP_ID (--list shows them), or --all</source>
        <translation>gtfs には --route ROUTE_ID か --trip TRIP_ID（--list で一覧できます）、または --all が必要です</translation>
    </message>
    <message>
        <source>gtfs takes a feed, an output folder and a route number</source>
        <translation>gtfs にはフィード、出力フォルダ、系統番号を指定します</translation>
    </message>
    <message>
        <source>%1: warning: %2 ticket numbers; the display shows the fares of tickets 1..24</source>
        <translation>%1: 警告: 整理券番号が %2 個あります。表示器が表示するのは整理券 1..24 の運賃です</translation>
    </message>
    <message>
        <source>%1: trip %2, %3 stops, %4 ticket number(s)</source>
        <translation>%1: 便 %2、停留所 %3 件、整理券番号 %4 個</translation>
    </message>
    <message>
        <source>, %1 yen (the lowest fare) within one zone</source>
        <translation>、同一ゾーン内は %1 円（最低運賃）</translation>
    </message>
    <message>
        <source>route %1: %2 trip pattern(s)
</source>
        <translation>路線 %1: 運行パターン %2 件
</translation>
    </message>
    <message>
        <source>  --trip %1  %2 stops, %3 → %4, %5 trip(s)
</source>
        <translation>  --trip %1  停留所 %2 件、%3 → %4、%5 便
</translation>
    </message>
    <message>
        <source>%1 route(s), %2 trip pattern(s)
</source>
        <translation>路線 %1 件、運行パターン %2 件
</translation>
    </message>
    <message>
        <source>no route number 1..99999 is left for it</source>
        <translation>割り当てられる系統番号 1..99999 が残っていません</translation>
    </message>
    <message>
        <source>route %1, trip %2: refused: %3</source>
        <translation>路線 %1、便 %2: 取り込めません: %3</translation>
    </message>
    <message>
        <source>refused: %1</source>
        <translation>取り込めません: %1</translation>
    </message>
    <message>
        <source>imported</source>
        <translation>取り込み済み</translation>
    </message>
    <message>
        <source>%1 (route %2)
</source>
        <translation>%1（路線 %2）
</translation>
    </message>
    <message>
        <source>%1 of %2 trip pattern(s) imported into %3</source>
        <translation>運行パターン %2 件のうち %1 件を %3 に取り込みました</translation>
    </message>
    <message>
        <source>; the most ticket numbers: %1 (%2)</source>
        <translation>。整理券番号の最多: %1（%2）</translation>
    </message>
    <message>
        <source>; index: %1
</source>
        <translation>。索引: %1
</translation>
    </message>
    <message>
        <source>route number "%1" is not 1 to 5 digits</source>
        <translation>系統番号「%1」が 1 から 5 桁の数字ではありません</translation>
    </message>
    <message>
        <source>%1: cannot write: not a folder</source>
        <translation>%1: 書き込めません: フォルダではありません</translation>
    </message>
    <message>
        <source>
%1: %2 announcement(s)
%3: timetable of %4 stops
</source>
        <translation>
%1: アナウンス %2 件
%3: 停留所 %4 件の時刻表
</translation>
    </message>
    <message>
        <source>  vanta-hy3 gtfs FEED --list
  vanta-hy3 gtfs FEED --route ROUTE_ID [--trip TRIP_ID] [OPTIONS] OUT_FOLDER NUMBER
  vanta-hy3 gtfs FEED --all [OPTIONS] OUT_FOLDER
      Reads a GTFS-JP feed (a zip archive or a folder). --list prints its routes
      and trip patterns with the trip id to pass as --trip. Otherwise one trip
      pattern becomes NUMBER.hy3, NUMBERtp.csv and the timetable NUMBERtt.csv in
      OUT_FOLDER, or, with --all, every pattern of every route, numbered by
      route_short_name where it is 1 to 5 digits and unique, with index.csv beside
      them. Stops take their station's name, or their own without a platform
      suffix; consecutive stops share a ticket number while their fares to every
      later stop agree; fares come from fare_attributes.txt and fare_rules.txt.
      Options: --on-conflict lowest|highest (two fares for one pair of zones),
      --missing-fare YEN (a pair of zones without a fare), --no-fares (names,
      a ticket number per stop and announcements only), --numbering zones (a
      ticket number per fare zone entered). --all exits 0 when every pattern was
      imported, 3 when some were and 1 when none was.
      Example: vanta-hy3 gtfs feed.zip --route 1001 --trip 1001_0800 . 120

</source>
        <translation>  vanta-hy3 gtfs FEED --list
  vanta-hy3 gtfs FEED --route ROUTE_ID [--trip TRIP_ID] [OPTIONS] OUT_FOLDER NUMBER
  vanta-hy3 gtfs FEED --all [OPTIONS] OUT_FOLDER
      GTFS-JP フィード (zip アーカイブまたはフォルダ) を読みます。--list は路線と
      運行パターンを、--trip に渡す便 ID とともに一覧します。それ以外では、運行
      パターン 1 つを OUT_FOLDER の NUMBER.hy3、NUMBERtp.csv、時刻表 NUMBERtt.csv
      にします。--all ならすべての路線のすべての運行パターンを取り込み、
      route_short_name が 1 から 5 桁で重複しなければそれを系統番号にし、
      index.csv を添えます。停留所名は親駅の名前か、のりば名を除いた名前です。
      続く停留所は、それ以降のすべての停留所までの運賃が同じ間は同じ整理券番号を
      使います。運賃は fare_attributes.txt と fare_rules.txt から取ります。
      オプション: --on-conflict lowest|highest (1 組のゾーンに運賃が 2 つある
      とき)、--missing-fare YEN (運賃のないゾーンの組)、--no-fares (名前、停留所
      ごとの整理券番号、アナウンスだけ)、--numbering zones (入る運賃ゾーンごとに
      整理券番号)。--all の終了ステータスは、すべて取り込めれば 0、一部なら 3、
      1 つも取り込めなければ 1 です。
      例: vanta-hy3 gtfs feed.zip --route 1001 --trip 1001_0800 . 120

</translation>
    </message>
    <message>
        <source>Input CSV may be UTF-8 (with or without a byte-order mark) or Shift-JIS, at most
64 MiB. Errors read FILE:LINE:COLUMN: what, where COLUMN counts fields from 1;
nothing is written then. Outputs are replaced whole or not at all and must be
regular files (a symbolic link to one is followed). Exit status: 0 done, 1 refused
input or failed write, 2 wrong usage, 3 some of gtfs --all imported. vanta-hy3
--version shows the version.
</source>
        <translation>入力 CSV は UTF-8 (BOM の有無は問いません) か Shift-JIS で、64 MiB までです。
誤りは「ファイル:行:列: 内容」の形で示し (列は 1 から数える項目番号)、そのときは
何も書きません。出力は丸ごと置き換えるか全く変えないかのどちらかで、通常の
ファイルでなければなりません (それを指すシンボリックリンクはたどります)。
終了ステータス: 0 完了、1 入力の拒否または書き込みの失敗、2 使い方の誤り、
3 gtfs --all で一部だけ取り込み。vanta-hy3 --version で版を表示します。
</translation>
    </message>
    <message>
        <source>it is marked immutable (chattr +i)</source>
        <translation>変更不可の属性が付いています (chattr +i)</translation>
    </message>
    <message>
        <source>it is marked append-only (chattr +a)</source>
        <translation>追記専用の属性が付いています (chattr +a)</translation>
    </message>
    <message>
        <source>it belongs to another user in a folder where only the owner may replace a file</source>
        <translation>所有者しかファイルを置き換えられないフォルダにある、他のユーザーのファイルです</translation>
    </message>
    <message>
        <source>; %1 could not be put back and holds the new content</source>
        <translation>。%1 は元に戻せず、新しい内容のままです</translation>
    </message>
    <message>
        <source>%1: cannot read: the archive is damaged (zip error %2)</source>
        <translation>%1: 読み込めません: アーカイブが壊れています (zip エラー %2)</translation>
    </message>
    <message>
        <source>%1: cannot read: more than the %2 bytes a file of a feed may have</source>
        <translation>%1: 読み込めません: フィードのファイルの上限 %2 バイトを超えています</translation>
    </message>
    <message>
        <source>%1: cannot read: it is not a regular file</source>
        <translation>%1: 読み込めません: 通常のファイルではありません</translation>
    </message>
    <message>
        <source>the text is not UTF-8, as GTFS files must be</source>
        <translation>GTFS のファイルは UTF-8 でなければなりませんが、この文字列は UTF-8 ではありません</translation>
    </message>
    <message>
        <source>the file is empty: no header line</source>
        <translation>ファイルが空です（見出し行がありません）</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>警告: %1</translation>
    </message>
    <message>
        <source>the feed has no such file</source>
        <translation>フィードにこのファイルがありません</translation>
    </message>
    <message>
        <source>the header has no column %1</source>
        <translation>見出しに列 %1 がありません</translation>
    </message>
    <message>
        <source>the feed has no fares: there is no such file; --no-fares imports its stops and announcements without them</source>
        <translation>フィードに運賃がありません（このファイルがありません）。--no-fares なら運賃なしで停留所とアナウンスを取り込みます</translation>
    </message>
    <message>
        <source>fare_id is empty</source>
        <translation>fare_id が空です</translation>
    </message>
    <message>
        <source>fare %1 is in currency_type %2: the display shows yen, so only JPY fares can be imported</source>
        <translation>運賃 %1 の currency_type は %2 です。表示器は円で表示するため、取り込めるのは JPY の運賃だけです</translation>
    </message>
    <message>
        <source>price %1 of fare %2 is not a whole number of yen</source>
        <translation>運賃 %2 の price %1 が円の整数ではありません</translation>
    </message>
    <message>
        <source>price %1 of fare %2 is more than a fare cell holds (32767)</source>
        <translation>運賃 %2 の price %1 が運賃表示の上限 (32767) を超えています</translation>
    </message>
    <message>
        <source>fare_id %1 is defined twice, first at row %2</source>
        <translation>fare_id %1 が二度定義されています（最初は %2 行目）</translation>
    </message>
    <message>
        <source>the feed has no fares: the file lists none; --no-fares imports its stops and announcements without them</source>
        <translation>フィードに運賃がありません（ファイルに 1 件もありません）。--no-fares なら運賃なしで停留所とアナウンスを取り込みます</translation>
    </message>
    <message>
        <source>there is no route_id %1</source>
        <translation>route_id %1 がありません</translation>
    </message>
    <message>
        <source>stop %1 has an empty stop_name</source>
        <translation>停留所 %1 の stop_name が空です</translation>
    </message>
    <message>
        <source>trip %1 runs route %2, not %3</source>
        <translation>便 %1 は路線 %3 ではなく路線 %2 の便です</translation>
    </message>
    <message>
        <source>trip %1 runs route %2, which is not in %3</source>
        <translation>便 %1 の路線 %2 が %3 にありません</translation>
    </message>
    <message>
        <source>there is no trip_id %1</source>
        <translation>trip_id %1 がありません</translation>
    </message>
    <message>
        <source>route %1 has no trips</source>
        <translation>路線 %1 に便がありません</translation>
    </message>
    <message>
        <source>stop_sequence %1 is not a whole number</source>
        <translation>stop_sequence %1 が整数ではありません</translation>
    </message>
    <message>
        <source>more than %1 stop times for the trips to import: more than the import holds; import one route at a time with --route</source>
        <translation>取り込む便の停車時刻が %1 件を超え、取り込める量を超えています。--route で路線を 1 つずつ取り込んでください</translation>
    </message>
    <message>
        <source>trip %1 has more than 301 stops</source>
        <translation>便 %1 の停留所が 301 を超えています</translation>
    </message>
    <message>
        <source>trip %1 has no stops</source>
        <translation>便 %1 に停留所がありません</translation>
    </message>
    <message>
        <source>trip %1 has 1 stop; a route needs at least 2</source>
        <translation>便 %1 の停留所は 1 件です。系統には 2 件以上必要です</translation>
    </message>
    <message>
        <source>trip %1 has stop_sequence %2 twice (rows %3 and %4)</source>
        <translation>便 %1 に stop_sequence %2 が二度あります（%3 行目と %4 行目）</translation>
    </message>
    <message>
        <source>stop_id %1 is not in %2</source>
        <translation>stop_id %1 が %2 にありません</translation>
    </message>
    <message>
        <source>warning: there is no such file; the feed's one fare, %1 yen, applies to every trip</source>
        <translation>警告: このファイルがありません。フィードの唯一の運賃 %1 円をすべての便に使います</translation>
    </message>
    <message>
        <source>the feed has no fare rules: there is no such file, so no fare applies to any route; --no-fares imports its stops and announcements without them</source>
        <translation>フィードに運賃規則がありません（このファイルがないため、どの路線にも運賃が決まりません）。--no-fares なら運賃なしで停留所とアナウンスを取り込みます</translation>
    </message>
    <message>
        <source>fare_id %1 is not in %2</source>
        <translation>fare_id %1 が %2 にありません</translation>
    </message>
    <message>
        <source>no trip of route %1 has stops</source>
        <translation>路線 %1 に停留所のある便がありません</translation>
    </message>
    <message>
        <source>%1 (%2 → %3, %4 stops, %5 trip(s))</source>
        <translation>%1（%2 → %3、停留所 %4 件、%5 便）</translation>
    </message>
    <message>
        <source>and %1 more (--list shows them all)</source>
        <translation>ほか %1 件（--list ですべて表示します）</translation>
    </message>
    <message>
        <source>route %1 runs %2 trip patterns; choose one with --trip: %3</source>
        <translation>路線 %1 には運行パターンが %2 件あります。--trip で 1 つ選んでください: %3</translation>
    </message>
    <message>
        <source>%1, which has no zone_id</source>
        <translation>%1（zone_id がありません）</translation>
    </message>
    <message>
        <source>zone %1 (%2)</source>
        <translation>ゾーン %1（%2）</translation>
    </message>
    <message>
        <source>; the trip passes zone %1 twice (stops %2 and %3), and the feed gives a fare for each pass</source>
        <translation>。この便はゾーン %1 を二度通り（停留所 %2 と %3）、フィードは通過ごとに運賃を定めています</translation>
    </message>
    <message>
        <source>no fare for route %1 from %2 to %3</source>
        <translation>路線 %1 の %2 から %3 までの運賃がありません</translation>
    </message>
    <message>
        <source>; --missing-fare YEN writes a fare of your choice there</source>
        <translation>。--missing-fare YEN で任意の運賃を書き込めます</translation>
    </message>
    <message>
        <source>%1; %2 yen written (--missing-fare)</source>
        <translation>%1。%2 円を書き込みました (--missing-fare)</translation>
    </message>
    <message>
        <source>all routes</source>
        <translation>全路線</translation>
    </message>
    <message>
        <source>route %1</source>
        <translation>路線 %1</translation>
    </message>
    <message>
        <source>fare %1 (%2 yen) for %3 from zone %4 to zone %5 contradicts row %6, fare %7 (%8 yen)</source>
        <translation>%3 のゾーン %4 からゾーン %5 までの運賃 %1（%2 円）が %6 行目の運賃 %7（%8 円）と矛盾します</translation>
    </message>
    <message>
        <source>; --on-conflict lowest or --on-conflict highest chooses one</source>
        <translation>。--on-conflict lowest か --on-conflict highest でどちらかを選べます</translation>
    </message>
    <message>
        <source>%1; %2 yen taken (--on-conflict)</source>
        <translation>%1。%2 円を採りました (--on-conflict)</translation>
    </message>
    <message>
        <source>%1 fare(s) with contains_id for the zones of route %2 fit no ride of trip %3: such a fare applies to a ride through exactly its zones</source>
        <translation>路線 %2 のゾーンに対する contains_id 付きの運賃 %1 件は、便 %3 のどの乗車にも当てはまりません。この運賃は、ちょうどそのゾーンを通る乗車にだけ適用されます</translation>
    </message>
    <message>
        <source>no fare for route %1 between two of its stops; %2 yen written within one zone (--missing-fare)</source>
        <translation>路線 %1 の停留所間の運賃がありません。同一ゾーン内に %2 円を書き込みました (--missing-fare)</translation>
    </message>
    <message>
        <source>no fare for route %1 between two of its stops, so boarding and alighting in one zone has no fare either; --missing-fare YEN writes a fare of your choice</source>
        <translation>路線 %1 の停留所間の運賃がないため、同一ゾーン内の乗降にも運賃がありません。--missing-fare YEN で任意の運賃を書き込めます</translation>
    </message>
    <message>
        <source>trip %1 enters more than 150 fare zones, one ticket number each; the fare table has 150 columns</source>
        <translation>便 %1 は 150 を超える運賃ゾーンに入り、それぞれに整理券番号が必要ですが、運賃表は 150 列です</translation>
    </message>
    <message>
        <source>trip %1 needs more than 150 ticket numbers; the fare table has 150 columns</source>
        <translation>便 %1 には 150 を超える整理券番号が必要ですが、運賃表は 150 列です</translation>
    </message>
    <message>
        <source>no fare rule applies to route %1</source>
        <translation>路線 %1 に適用される運賃規則がありません</translation>
    </message>
    <message>
        <source>trip %1 has times that are not H:MM:SS; they are left empty in the timetable</source>
        <translation>便 %1 に H:MM:SS ではない時刻があります。時刻表では空欄にします</translation>
    </message>
    <message>
        <source>%1:%2: warning: %3 ja-Hrkt translation(s) are not a reading in kana of a known stop name and are not used</source>
        <translation>%1:%2: 警告: ja-Hrkt の訳 %3 件は既知の停留所名のかな読みではないため、使いません</translation>
    </message>
    <message>
        <source>%1: cannot read the reading dictionary it would add to</source>
        <translation>%1: 追加先の読み辞書を読み込めません</translation>
    </message>
    <message>
        <source>%1: %2 published reading(s) of stop names added%3</source>
        <translation>%1: 公開されている停留所名の読み %2 件を追加しました%3</translation>
    </message>
    <message>
        <source>, %1 kept as the file had them</source>
        <translation>（%1 件はファイルにあったとおり残しました）</translation>
    </message>
    <message>
        <source>%1:%2: warning: %3; the line is skipped</source>
        <translation>%1:%2: 警告: %3。この行は読み飛ばします</translation>
    </message>
    <message>
        <source>%1: warning: %2</source>
        <translation>%1: 警告: %2</translation>
    </message>
    <message>
        <source>(not spoken)</source>
        <translation>（読み上げません）</translation>
    </message>
    <message>
        <source>%1: no such file</source>
        <translation>%1: ファイルがありません</translation>
    </message>
    <message>
        <source>%1: a reading dictionary: %2 reading(s)%3
</source>
        <translation>%1: 読み辞書: 読み %2 件%3
</translation>
    </message>
    <message>
        <source>, %1 bad line(s) skipped</source>
        <translation>、誤りのある %1 行を読み飛ばしました</translation>
    </message>
    <message>
        <source>reading has no option %1</source>
        <translation>reading にオプション %1 はありません</translation>
    </message>
    <message>
        <source>reading takes one TEXT or --file NNNtp.csv</source>
        <translation>reading には TEXT を 1 つか --file NNNtp.csv を指定します</translation>
    </message>
    <message>
        <source>--file takes the folder and route from the file's name</source>
        <translation>--file はファイル名からフォルダと系統を決めます</translation>
    </message>
    <message>
        <source>vanta-hy3: MeCab's IPA dictionary (mecab-ipadic-utf8) does not open</source>
        <translation>vanta-hy3: MeCab の IPA 辞書 (mecab-ipadic-utf8) を開けません</translation>
    </message>
    <message>
        <source>%1: warning: not named NNNtp.csv; only the shared %2 applies</source>
        <translation>%1: 警告: 名前が NNNtp.csv ではないため、共通の %2 だけを使います</translation>
    </message>
    <message>
        <source>%1:%2: %3; the display switches the tape off</source>
        <translation>%1:%2: %3。表示器は音合を使えなくします</translation>
    </message>
    <message>
        <source>  vanta-hy3 reading [--why] [--folder DIR] [--route NUMBER] TEXT
  vanta-hy3 reading [--why] --file NNNtp.csv
      Prints the kana the announcement voice will be given for TEXT on the first
      line, and with --why each part with its reading and what chose it (the
      reading dictionary and its line, a rule, MeCab). The dictionaries are
      yomi.csv and, with --route, NUMBERyomi.csv in DIR (default: this folder).
      --file prints "N, text, kana" (tab-separated) for every entry of an
      announcement file, with the dictionaries beside it.
      Example: vanta-hy3 reading --why 120系統 御崎公園前

</source>
        <translation>  vanta-hy3 reading [--why] [--folder DIR] [--route NUMBER] TEXT
  vanta-hy3 reading [--why] --file NNNtp.csv
      TEXT についてアナウンスの音声に渡すかなを 1 行目に表示します。--why を付け
      ると、部分ごとの読みと、それを決めたもの (読み辞書とその行、規則、MeCab)
      も表示します。辞書は DIR (既定はこのフォルダ) の yomi.csv と、--route が
      あれば NUMBERyomi.csv です。--file は、アナウンスファイルの各項目について
      「番号、文、かな」(タブ区切り) を、そのファイルの横の辞書を使って表示します。
      例: vanta-hy3 reading --why 120系統 御崎公園前

</translation>
    </message>
    <message>
        <source>date</source>
        <translation>日付</translation>
    </message>
    <message>
        <source>time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>route number</source>
        <translation>系統番号</translation>
    </message>
    <message>
        <source>%1: a ticket plug-in of %2 x %3 pixels printing %4, %5 barcode(s) and %6 company name(s)
</source>
        <translation>%1: %2 x %3 ピクセルの整理券プラグイン（%4、バーコード %5 個、会社名 %6 件を印字）
</translation>
    </message>
    <message>
        <source>  vanta-hy3 check IN.csv...
      Reads each CSV as build, triangle or tape would (a name NNNtp.csv or three
      fields ending in two numbers or an announcement header mean tape, a line
      [stops] first means triangle, anything else build) and reports what it holds
      or its first error, writing no file. It warns when an NNNtp.csv, which the
      display reads as Shift-JIS, is UTF-8. A reading dictionary (yomi.csv,
      NNNyomi.csv) is reported with every bad line and its number.
      Example: vanta-hy3 check route120.csv announcements120.csv

</source>
        <translation>  vanta-hy3 check IN.csv...
      各 CSV を build・triangle・tape と同じように読み (名前が NNNtp.csv、または
      2 つの数値で終わる 3 項目の行、またはアナウンスの見出しなら tape、先頭が
      [stops] の行なら triangle、それ以外は build)、内容か最初の誤りを報告します。
      ファイルは書きません。表示器が Shift-JIS として読む NNNtp.csv が UTF-8 なら
      警告します。読み辞書 (yomi.csv、NNNyomi.csv) は、誤りのある行をすべて行番号
      とともに報告します。
      例: vanta-hy3 check route120.csv announcements120.csv

</translation>
    </message>
    <message>
        <source>  vanta-hy3 check FILE.4SP...
      Reads a ticket plug-in (.4SP, or a file starting "4SP ") as the program
      reads it: FILE:LINE: why it is refused, or what it prints, with a warning
      for each key it ignores, text drawn smaller than its size and item laid
      over another.
      Example: vanta-hy3 check ticket.4SP

</source>
        <translation>  vanta-hy3 check FILE.4SP...
      整理券プラグイン (.4SP、または "4SP " で始まるファイル) をプログラムと同じ
      ように読み、「ファイル:行: 拒否する理由」か印字する内容を示します。無視する
      キー、指定より小さく描く文字、他の項目に重なる項目には、それぞれ警告を
      出します。
      例: vanta-hy3 check ticket.4SP

</translation>
    </message>
    <message>
        <source>reading %1</source>
        <translation>%1 を読み込み中</translation>
    </message>
</context>
</TS>