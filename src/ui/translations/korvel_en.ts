<?xml version='1.0' encoding='utf-8'?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>GameFileDialog</name>
    <message>
        <location filename="../gamefiledialog.cpp" line="18" />
        <source>Партии Korvel (*.kvg)</source>
        <translation>Korvel games (*.kvg)</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="19" />
        <source>PDN (*.pdn)</source>
        <translation>PDN (*.pdn)</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="20" />
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="20" />
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="30" />
        <source>Партии Korvel и PDN (*.kvg *.pdn)</source>
        <translation>Korvel games and PDN (*.kvg *.pdn)</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="31" />
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <location filename="../platform.cpp" line="81" />
        <source>Не удалось открыть файл «%1»: файл не найден</source>
        <translation>Cannot open file "%1": file not found</translation>
    </message>
    <message>
        <location filename="../platform.cpp" line="88" />
        <source>Картинка «%1» повреждена (%2)</source>
        <translation>The picture "%1" is damaged (%2)</translation>
    </message>
</context>
<context>
    <name>korvel::TForm1</name>
    <message>
        <location filename="../frmMainMenu.cpp" line="102" />
        <source>Новая партия</source>
        <translation>New game</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="103" />
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="104" />
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="105" />
        <source>Повернуть доску</source>
        <translation>Turn board</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="110" />
        <source>Показать Output</source>
        <translation>Show Output</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="111" />
        <source>Анализ</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="112" />
        <source>Ход компа</source>
        <translation>Computer move</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="113" />
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="114" />
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="115" />
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="117" />
        <source>&amp;Игра</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="118" />
        <source>&amp;Ход</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="119" />
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="120" />
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="121" />
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="123" />
        <source>&amp;Новая партия...</source>
        <translation>&amp;New game...</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="124" />
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="125" />
        <source>&amp;Сохранить...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="126" />
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="127" />
        <source>&amp;Взять ход назад</source>
        <translation>&amp;Take back</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="128" />
        <source>Шаг на&amp;зад</source>
        <translation>Step &amp;back</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="129" />
        <source>Шаг в&amp;перёд</source>
        <translation>Step &amp;forward</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="130" />
        <source>В &amp;начало партии</source>
        <translation>To the &amp;start</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="131" />
        <source>В &amp;конец партии</source>
        <translation>To the &amp;end</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="132" />
        <source>Ход &amp;компа</source>
        <translation>&amp;Computer move</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="133" />
        <source>&amp;Анализ</source>
        <translation>&amp;Analysis</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="134" />
        <source>&amp;Стоп</source>
        <translation>St&amp;op</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="135" />
        <source>&amp;Повернуть доску</source>
        <translation>&amp;Turn board</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="136" />
        <source>Показать &amp;Output</source>
        <translation>Show &amp;Output</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="137" />
        <source>&amp;О программе...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <location filename="../frmMainMenu.cpp" line="139" />
        <location filename="../frmMain.cpp" line="550" />
        <source>Партия:</source>
        <translation>Game:</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="118" />
        <source>Не найдены данные программы: дебютная книга %1 и картинки img. Искали в папках:
%2</source>
        <translation>The program's data was not found: the opening book %1 and the img pictures. Looked in:
%2</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="196" />
        <source>Партия сохранена в %1</source>
        <translation>The game was saved in %1</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="447" />
        <source>Строка %1 файла %2: ни одно поле не названо так, как в «%3»</source>
        <translation>Line %1 of %2: no square is named as in "%3"</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="515" />
        <source>Партия не сохранена в «%1»: %2</source>
        <translation>The game was not saved to "%1": %2</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="527" />
        <source>Не удалось открыть «%1»: %2</source>
        <translation>Cannot open "%1": %2</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="532" />
        <source>«%1», строка %2: %3</source>
        <translation>"%1", line %2: %3</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="533" />
        <source>«%1»: %2</source>
        <translation>"%1": %2</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="557" />
        <source>%1 играет %2</source>
        <translation>%1 plays %2</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="597" />
        <source>Белые победили</source>
        <translation>White wins</translation>
    </message>
    <message>
        <location filename="../frmMain.cpp" line="597" />
        <source>Черные победили</source>
        <translation>Black wins</translation>
    </message>
</context>
<context>
    <name>korvel::TForm2</name>
    <message>
        <location filename="../frmOut.cpp" line="99" />
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <location filename="../frmOut.cpp" line="100" />
        <source>Глубина</source>
        <translation>Depth</translation>
    </message>
    <message>
        <location filename="../frmOut.cpp" line="100" />
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <location filename="../frmOut.cpp" line="100" />
        <source>Позиции</source>
        <translation>Positions</translation>
    </message>
    <message>
        <location filename="../frmOut.cpp" line="101" />
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <location filename="../frmOut.cpp" line="101" />
        <source>Оценка</source>
        <translation>Score</translation>
    </message>
    <message>
        <location filename="../frmOut.cpp" line="101" />
        <source>Лучшый вариант</source>
        <translation>Best line</translation>
    </message>
</context>
<context>
    <name>korvel::TForm3</name>
    <message>
        <location filename="../frmAbout.cpp" line="40" />
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <location filename="../frmAbout.cpp" line="41" />
        <source>Русские шашки: игра и анализ</source>
        <translation>Russian draughts: play and analysis</translation>
    </message>
    <message>
        <location filename="../frmAbout.cpp" line="42" />
        <source>Ок</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>korvel::TForm4</name>
    <message>
        <location filename="../frmNew.cpp" line="112" />
        <source>Новая партия</source>
        <translation>New game</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="113" />
        <source>Фамилия, Имя:</source>
        <translation>Your name:</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="115" />
        <source>Компьютер играет черными</source>
        <translation>Computer plays Black</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="116" />
        <source>Компьютер играет белыми</source>
        <translation>Computer plays White</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="117" />
        <source>Компьютер не играет :-)</source>
        <translation>Computer does not play :-)</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="118" />
        <source>Контроль:</source>
        <translation>Control:</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="119" />
        <source>Время:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="120" />
        <source>Глубина:</source>
        <translation>Depth:</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="121" />
        <source>Случайный дебют :-))</source>
        <translation>Random opening :-))</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="122" />
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../frmNew.cpp" line="123" />
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>