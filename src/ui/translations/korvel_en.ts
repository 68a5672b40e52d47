<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>korvel::TForm1</name>
    <message>
        <location filename="../frmMainMenu.cpp" line="95"/>
        <source>Новая партия</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="96"/>
        <source>Открыть</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="97"/>
        <source>Сохранить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="98"/>
        <source>Повернуть доску</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="103"/>
        <source>Показать Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="104"/>
        <source>Анализ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="105"/>
        <source>Ход компа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="106"/>
        <source>Стоп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="107"/>
        <source>О программе...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="108"/>
        <source>Выход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="110"/>
        <source>&amp;Игра</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="111"/>
        <source>&amp;Ход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="112"/>
        <source>&amp;Вид</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="113"/>
        <source>&amp;Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="114"/>
        <source>Язык</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="116"/>
        <source>&amp;Новая партия...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="117"/>
        <source>&amp;Открыть...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="118"/>
        <source>&amp;Сохранить...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="119"/>
        <source>В&amp;ыход</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="120"/>
        <source>&amp;Взять ход назад</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="121"/>
        <source>Шаг на&amp;зад</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="122"/>
        <source>Шаг в&amp;перёд</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="123"/>
        <source>В &amp;начало партии</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="124"/>
        <source>В &amp;конец партии</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="125"/>
        <source>Ход &amp;компа</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="126"/>
        <source>&amp;Анализ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="127"/>
        <source>&amp;Стоп</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="128"/>
        <source>&amp;Повернуть доску</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="129"/>
        <source>Показать &amp;Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="130"/>
        <source>&amp;О программе...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="132"/>
        <location filename="../frmMain.cpp" line="503"/>
        <source>Партия:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="156"/>
        <source>Партия сохранена в %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="404"/>
        <source>Строка %1 файла %2: ни одно поле не названо так, как в «%3»</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="469"/>
        <source>Партия не сохранена в «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="481"/>
        <source>Не удалось открыть «%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="486"/>
        <source>«%1», строка %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="487"/>
        <source>«%1»: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="510"/>
        <source>%1 играет %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="550"/>
        <source>Белые победили</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="550"/>
        <source>Черные победили</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
