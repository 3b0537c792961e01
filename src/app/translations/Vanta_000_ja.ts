<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ProgramText</name>
    <message>
        <source>%1: sound is off: %2</source>
        <translation>%1: 音を出さずに動作します: %2</translation>
    </message>
    <message>
        <source>no sound card or sound server was found</source>
        <translation>サウンドカードもサウンドサーバーも見つかりません</translation>
    </message>
    <message>
        <source>the audio device could not be opened</source>
        <translation>オーディオデバイスを開けませんでした</translation>
    </message>
    <message>
        <source>the driver named by SDL_AUDIODRIVER opened no device: %1</source>
        <translation>SDL_AUDIODRIVER で指定したドライバーでデバイスを開けませんでした: %1</translation>
    </message>
    <message>
        <source>no audio device opened: %1</source>
        <translation>オーディオデバイスを開けませんでした: %1</translation>
    </message>
    <message>
        <source>no module at %1</source>
        <translation>モジュールがありません（%1）</translation>
    </message>
    <message>
        <source>%1: sound is off: the sound module could not be loaded: %2</source>
        <translation>%1: 音を出さずに動作します: サウンドモジュールを読み込めませんでした: %2</translation>
    </message>
    <message>
        <source>%1: unknown argument &apos;%2&apos; (the program takes only --help or --version)
</source>
        <translation>%1: 引数「%2」は使えません（指定できるのは --help か --version だけです）
</translation>
    </message>
    <message>
        <source>Usage: %1 [--help | --version]
The fare display (運賃表示器) of a Japanese route bus and its driver&apos;s
console. Start it in the folder that holds your route data, or choose
the folders in the options (設定...). It takes no other arguments.
  -h, --help     show this text and end
  -V, --version  show the version and end
</source>
        <translation>使い方: %1 [--help | --version]
路線バスの運賃表示器と運転士の操作盤です。系統データのあるフォルダで
起動するか、操作盤の「設定...」でフォルダを選んでください。
ほかの引数は受け付けません。
  -h, --help     この説明を表示して終了します
  -V, --version  バージョンを表示して終了します
</translation>
    </message>
    <message>
        <source>%1: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)
</source>
        <translation>%1: ディスプレイを開けません（DISPLAY か WAYLAND_DISPLAY は設定されていますか？）
</translation>
    </message>
    <message>
        <source>%1: remote control is off: %2</source>
        <translation>%1: リモート操作は使えません: %2</translation>
    </message>
    <message>
        <source>there is no session bus</source>
        <translation>セッションバスがありません</translation>
    </message>
    <message>
        <source>its object cannot be exported</source>
        <translation>オブジェクトを公開できません</translation>
    </message>
    <message>
        <source>the name %1 is taken (another instance runs)</source>
        <translation>名前 %1 は使用中です（別のインスタンスが動いています）</translation>
    </message>
</context>
</TS>
