<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../commandline.cpp" line="46" />
        <source>Korvel: русские шашки против компьютера или вдвоём.</source>
        <translation>Korvel: Russian draughts against the computer or with a friend.</translation>
    </message>
    <message>
        <location filename="../commandline.cpp" line="49" />
        <source>Язык окон: ru или en.</source>
        <translation>Language of the windows: ru or en.</translation>
    </message>
    <message>
        <location filename="../commandline.cpp" line="49" />
        <source>язык</source>
        <translation>language</translation>
    </message>
    <message>
        <location filename="../commandline.cpp" line="51" />
        <source>Сохранённая партия (.kvg или .pdn), которую открыть при запуске.</source>
        <translation>A saved game (.kvg or .pdn) to open at start.</translation>
    </message>
    <message>
        <location filename="../commandline.cpp" line="51" />
        <source>партия</source>
        <translation>game</translation>
    </message>
    <message>
        <location filename="../commandline.cpp" line="52" />
        <source>[партия]</source>
        <translation>[game]</translation>
    </message>
    <message>
        <location filename="../commandline.cpp" line="59" />
        <source>--lang принимает ru или en, а не «%1»</source>
        <translation>--lang takes ru or en, not &quot;%1&quot;</translation>
    </message>
    <message>
        <location filename="../commandline.cpp" line="64" />
        <source>можно указать только одну партию</source>
        <translation>give at most one game file</translation>
    </message>
</context>
<context>
    <name>GameFileDialog</name>
    <message>
        <location filename="../gamefiledialog.cpp" line="18"/>
        <source>Партии Korvel (*.kvg)</source>
        <translation>Korvel games (*.kvg)</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="19"/>
        <source>PDN (*.pdn)</source>
        <translation>PDN (*.pdn)</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="20"/>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="20"/>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="33"/>
        <source>Партии Korvel и PDN (*.kvg *.pdn)</source>
        <translation>Korvel games and PDN (*.kvg *.pdn)</translation>
    </message>
    <message>
        <location filename="../gamefiledialog.cpp" line="34"/>
        <source>Все файлы (*)</source>
        <translation>All files (*)</translation>
    </message>
</context>
<context>
    <name>korvel::AnalysisPanel</name>
    <message>
        <source>Анализ начальной позиции</source>
        <translation>Analysis of the start position</translation>
    </message>
    <message>
        <source>Анализ позиции после %1</source>
        <translation>Analysis of the position after %1</translation>
    </message>
    <message>
        <source>Ходов нет: анализ остановлен</source>
        <translation>No legal move: the analysis has stopped</translation>
    </message>
    <message>
        <location filename="../analysispanel.cpp" line="54"/>
        <source>Глубина</source>
        <translation>Depth</translation>
    </message>
    <message>
        <location filename="../analysispanel.cpp" line="54"/>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <location filename="../analysispanel.cpp" line="54"/>
        <source>Позиции</source>
        <translation>Positions</translation>
    </message>
    <message>
        <location filename="../analysispanel.cpp" line="54"/>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <location filename="../analysispanel.cpp" line="55"/>
        <source>Оценка</source>
        <translation>Score</translation>
    </message>
    <message>
        <location filename="../analysispanel.cpp" line="55"/>
        <source>Лучший вариант</source>
        <translation>Best line</translation>
    </message>
    <message>
        <source>Линий:</source>
        <translation>Lines:</translation>
    </message>
    <message>
        <source>Сколько лучших вариантов ищет анализ</source>
        <translation>How many best lines the analysis looks for</translation>
    </message>
</context>
<context>
    <name>korvel::BestLinesTable</name>
    <message>
        <source>№</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Глубина</source>
        <translation>Depth</translation>
    </message>
    <message>
        <source>Оценка</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Вариант</source>
        <translation>Line</translation>
    </message>
</context>
<context>
    <name>korvel::Commands</name>
    <message>
        <location filename="../commands.cpp" line="131"/>
        <source>&amp;Игра</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="132"/>
        <source>&amp;Ход</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="133"/>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="134"/>
        <source>&amp;Движок</source>
        <translation>&amp;Engine</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="135"/>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="136"/>
        <source>Расстановка</source>
        <translation>Set-up</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="137"/>
        <source>Язык</source>
        <translation>Language</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="138"/>
        <source>Потоки</source>
        <translation>Threads</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="144"/>
        <source>&amp;Новая партия...</source>
        <translation>&amp;New game...</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="144"/>
        <source>Новая партия</source>
        <translation>New game</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="145"/>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="145"/>
        <source>Открыть</source>
        <translation>Open</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="146"/>
        <source>&amp;Сохранить...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="146"/>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="147"/>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="147"/>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="148"/>
        <source>Шаг на&amp;зад</source>
        <translation>Step &amp;back</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="149"/>
        <source>Шаг в&amp;перёд</source>
        <translation>Step &amp;forward</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="150"/>
        <source>В &amp;начало партии</source>
        <translation>To the &amp;start</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="151"/>
        <source>В &amp;конец партии</source>
        <translation>To the &amp;end</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="152"/>
        <source>Ход &amp;компьютера</source>
        <translation>&amp;Computer move</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="152"/>
        <source>Ход компьютера</source>
        <translation>Computer move</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="153"/>
        <source>&amp;Анализ</source>
        <translation>&amp;Analysis</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="153"/>
        <source>Анализ</source>
        <translation>Analysis</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="154"/>
        <source>&amp;Стоп</source>
        <translation>St&amp;op</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="154"/>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="155"/>
        <source>&amp;Повернуть доску</source>
        <translation>&amp;Turn board</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="155"/>
        <source>Повернуть доску</source>
        <translation>Turn board</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="156"/>
        <source>Показать &amp;расчёт</source>
        <translation>Show &amp;Output</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="156"/>
        <source>Показать расчёт</source>
        <translation>Show Output</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="157"/>
        <source>&amp;О программе...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="157"/>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="158"/>
        <source>&amp;Взять ход назад</source>
        <translation>&amp;Take back</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="159"/>
        <source>&amp;Расставить позицию</source>
        <translation>Set &amp;up a position</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="160"/>
        <source>Копировать партию (PDN)</source>
        <translation>Copy game (PDN)</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="161"/>
        <source>Вставить партию</source>
        <translation>Paste game</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="162"/>
        <source>Копировать позицию (FEN)</source>
        <translation>Copy position (FEN)</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="163"/>
        <source>Вставить позицию (FEN)</source>
        <translation>Paste position (FEN)</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="164"/>
        <source>&amp;Подсказка</source>
        <translation>&amp;Hint</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="165"/>
        <source>&amp;Координаты</source>
        <translation>&amp;Coordinates</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="166"/>
        <source>&amp;Анимация ходов</source>
        <translation>&amp;Animate moves</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="169"/>
        <source>&amp;Звуки</source>
        <translation>&amp;Sounds</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="167"/>
        <source>Во весь &amp;экран</source>
        <translation>&amp;Full screen</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="168"/>
        <source>Сдаться...</source>
        <translation>Resign...</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="169"/>
        <source>Предложить ничью</source>
        <translation>Offer a draw</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="170"/>
        <source>Ничьи по правилам ФШР: повторение позиции, 15, 30 и 60 ходов</source>
        <translation>Draw rules of the Russian Draughts Federation: repetition, 15, 30, 60 moves</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="171"/>
        <source>Очистить доску</source>
        <translation>Clear the board</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="172"/>
        <source>Начальная позиция</source>
        <translation>Initial position</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="173"/>
        <source>Ход белых</source>
        <translation>White to move</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="174"/>
        <source>Ход чёрных</source>
        <translation>Black to move</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="175"/>
        <source>Играть с этой позиции</source>
        <translation>Play from this position</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="176"/>
        <source>Отменить расстановку</source>
        <translation>Cancel the set-up</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="175"/>
        <source>Анализ &amp;партии</source>
        <translation>&amp;Analyse game</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="176"/>
        <source>Сила анализа партии...</source>
        <translation>Game analysis strength...</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="1" />
        <source>Проигрыш по времени</source>
        <translation>Loss on time</translation>
    </message>
    <message>
        <source>&amp;Обучение</source>
        <translation>&amp;Training</translation>
    </message>
    <message>
        <source>&amp;Задачи...</source>
        <translation>&amp;Puzzles...</translation>
    </message>
    <message>
        <source>&amp;Статистика партий...</source>
        <translation>Game &amp;statistics...</translation>
    </message>
    <message>
        <source>&amp;Окончания...</source>
        <translation>&amp;Endings...</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="1" />
        <source>&amp;Дебюты</source>
        <translation>&amp;Openings</translation>
    </message>
    <message>
        <location filename="../commands.cpp" line="183" />
        <source>Спрашивать о ходе из прошлой позиции</source>
        <translation>Ask about a move from an earlier position</translation>
    </message>
</context>
<context>
    <name>korvel::MainWindow</name>
    <message>
        <location filename="../mainwindow_layout.cpp" line="282"/>
        <source>, уровень %1</source>
        <translation>, level %1</translation>
    </message>
    <message>
        <location filename="../mainwindow_layout.cpp" line="286"/>
        <source> — по таблицам: %1</source>
        <translation> — tables: %1</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="97"/>
        <source>Не найдены данные программы: дебютная книга %1. Искали в папках:
%2</source>
        <translation>The program's data was not found: the opening book %1. Looked in:
%2</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="145"/>
        <source>В прошлый раз Korvel завершился аварийно. Продолжить прерванную партию?
В любом случае она сохранена в папке «%1».</source>
        <translation>Last time Korvel did not close normally. Continue the interrupted game?
Either way, it is kept in the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="158"/>
        <source>Партия не сохраняется на случай сбоя: %1</source>
        <translation>The game is not being kept in case of a crash: %1</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="175"/>
        <source>Партия не сохранена в папке «%1»: %2.</source>
        <translation>The game was not saved in the folder &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="180"/>
        <source>Она сохранена в «%1».</source>
        <translation>It was saved in &quot;%1&quot; instead.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="186"/>
        <source>Сохранить её больше некуда: укажите, куда её сохранить.</source>
        <translation>There is nowhere else to save it: choose where to save it.</translation>
    </message>
    <message>
        <location filename="../mainwindow.cpp" line="194"/>
        <location filename="../mainwindow_files.cpp" line="59"/>
        <location filename="../mainwindow_files.cpp" line="79"/>
        <source>Партия не сохранена в «%1»: %2</source>
        <translation>The game was not saved to &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="51"/>
        <source>В файле «%1» уже есть партии. Добавить эту партию к ним?
«Нет» заменит файл этой партией.</source>
        <translation>The file &quot;%1&quot; holds games already. Add this game to them?
&quot;No&quot; replaces the file with this game.</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="64"/>
        <source>Файл «%1» уже есть. Заменить его этой партией?</source>
        <translation>The file &quot;%1&quot; already exists. Replace it with this game?</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="99"/>
        <source>Не удалось открыть «%1»: %2</source>
        <translation>Cannot open &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="106"/>
        <source>UTF-16 не читается: сохраните файл в UTF-8 или Windows-1251</source>
        <translation>UTF-16 is not read: save as UTF-8 or Windows-1251</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="118"/>
        <source>«%1» прочитан не весь: %2</source>
        <translation>Not all of &quot;%1&quot; was read: %2</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="104"/>
        <source>«%1», строка %2: %3</source>
        <translation>&quot;%1&quot;, line %2: %3</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="105"/>
        <source>«%1»: %2</source>
        <translation>&quot;%1&quot;: %2</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="116"/>
        <source>Партии в файле %1</source>
        <translation>Games in %1</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="120"/>
        <location filename="../mainwindow_layout.cpp" line="273"/>
        <source>Белые</source>
        <translation>White</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="120"/>
        <location filename="../mainwindow_layout.cpp" line="274"/>
        <source>Чёрные</source>
        <translation>Black</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="120"/>
        <source>Турнир</source>
        <translation>Event</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="120"/>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="120"/>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="120"/>
        <source>Ходов</source>
        <translation>Moves</translation>
    </message>
    <message>
        <location filename="../mainwindow_files.cpp" line="136"/>
        <source>Строка %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <location filename="../mainwindow_game.cpp" line="46"/>
        <source>Строка %1 файла %2: ход «%3» ставит простую шашку на её последнюю горизонталь</source>
        <translation>Line %1 of %2: the move &quot;%3&quot; puts a man on the row where it is crowned</translation>
    </message>
    <message>
        <location filename="../mainwindow_game.cpp" line="48"/>
        <source>Строка %1 файла %2: ни одно поле не названо так, как в «%3»</source>
        <translation>Line %1 of %2: &quot;%3&quot; names no square</translation>
    </message>
    <message>
        <location filename="../mainwindow_game.cpp" line="212"/>
        <source>Компьютер отказывается от ничьей</source>
        <translation>The computer declines the draw</translation>
    </message>
    <message>
        <location filename="../mainwindow_layout.cpp" line="272"/>
        <source>Расчёт</source>
        <translation>Output</translation>
    </message>
    <message>
        <location filename="../mainwindow_layout.cpp" line="279"/>
        <source>Играют %1 и %2</source>
        <translation>%1 and %2 are playing</translation>
    </message>
    <message>
        <location filename="../mainwindow_layout.cpp" line="280"/>
        <source> — расстановка, ход белых</source>
        <translation> — setting up, White to move</translation>
    </message>
    <message>
        <location filename="../mainwindow_layout.cpp" line="280"/>
        <source> — расстановка, ход чёрных</source>
        <translation> — setting up, Black to move</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="23"/>
        <source>Чёрные сдались. Белые победили</source>
        <translation>Black resigned. White wins</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="23"/>
        <source>Белые сдались. Чёрные победили</source>
        <translation>White resigned. Black wins</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="24"/>
        <source>Ничья по соглашению</source>
        <translation>Draw by agreement</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="25"/>
        <source>Ничья: троекратное повторение позиции</source>
        <translation>Draw: threefold repetition of the position</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="26"/>
        <source>Ничья: 15 ходов только дамками, без взятий и ходов простыми</source>
        <translation>Draw: 15 moves with kings only, no capture and no man moved</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="27"/>
        <source>Ничья: три дамки не взяли одинокую дамку за 15 ходов</source>
        <translation>Draw: three kings did not take the lone king in 15 moves</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="28"/>
        <source>Ничья: соотношение сил не менялось 30 ходов</source>
        <translation>Draw: the balance of forces has not changed for 30 moves</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="29"/>
        <source>Ничья: соотношение сил не менялось 60 ходов</source>
        <translation>Draw: the balance of forces has not changed for 60 moves</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="33"/>
        <source>Ничья</source>
        <translation>Draw</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="34"/>
        <source>Белые победили</source>
        <translation>White wins</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="34"/>
        <source>Чёрные победили</source>
        <translation>Black wins</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="50"/>
        <source>Сдаться?</source>
        <translation>Resign?</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="58"/>
        <source>Белые предлагают ничью. Чёрные согласны?</source>
        <translation>White offers a draw. Does Black agree?</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="59"/>
        <source>Чёрные предлагают ничью. Белые согласны?</source>
        <translation>Black offers a draw. Does White agree?</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="83"/>
        <source>В позиции должно быть 33 знака, а здесь %1</source>
        <translation>A position has 33 characters; this one has %1</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="84"/>
        <source>%1-й знак позиции не обозначает ни шашку, ни пустое поле</source>
        <translation>Character %1 of the position is neither a piece nor an empty square</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="86"/>
        <source>Белая простая на %1 стоит на последней горизонтали</source>
        <translation>The white man on %1 stands on the row where it is crowned</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="88"/>
        <source>Чёрная простая на %1 стоит на последней горизонтали</source>
        <translation>The black man on %1 stands on the row where it is crowned</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="89"/>
        <source>Не указано, чей ход</source>
        <translation>The side to move is not given</translation>
    </message>
    <message numerus="yes">
        <location filename="../mainwindow_tools.cpp" line="90"/>
        <source>У белых %n шашек, а можно не больше 12</source>
        <translation>
            <numerusform>White has %n piece; at most 12 are allowed</numerusform>
            <numerusform>White has %n pieces; at most 12 are allowed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../mainwindow_tools.cpp" line="91"/>
        <source>У чёрных %n шашек, а можно не больше 12</source>
        <translation>
            <numerusform>Black has %n piece; at most 12 are allowed</numerusform>
            <numerusform>Black has %n pieces; at most 12 are allowed</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="92"/>
        <source>На доске нет ни одной шашки</source>
        <translation>There is no piece on the board</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="93"/>
        <source>У белых нет хода в этой позиции</source>
        <translation>White has no move in this position</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="94"/>
        <source>У чёрных нет хода в этой позиции</source>
        <translation>Black has no move in this position</translation>
    </message>
    <message numerus="yes">
        <location filename="../mainwindow_tools.cpp" line="96"/>
        <source>В этой позиции %n ходов — больше, чем может учесть программа</source>
        <translation>
            <numerusform>This position has %n move, more than the program can handle</numerusform>
            <numerusform>This position has %n moves, more than the program can handle</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="113"/>
        <source>FEN должен начинаться с W или B — чей ход</source>
        <translation>A FEN begins with W or B, the side to move</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="114"/>
        <source>«%1» — не поле доски</source>
        <translation>&quot;%1&quot; is not a square of the board</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="115"/>
        <source>Диапазон «%1» идёт в обратную сторону</source>
        <translation>The range &quot;%1&quot; runs backwards</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="116"/>
        <source>Поле %1 названо дважды</source>
        <translation>The square %1 is named twice</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="117"/>
        <source>в нём нет списка полей белых (W) или чёрных (B)</source>
        <translation>it has no list of White&apos;s (W) or Black&apos;s (B) squares</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="120"/>
        <source>Это не позиция FEN: %1</source>
        <translation>This is not a FEN position: %1</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="134"/>
        <source>Вставленная партия, строка %1: %2</source>
        <translation>Pasted game, line %1: %2</translation>
    </message>
    <message>
        <location filename="../mainwindow_tools.cpp" line="135"/>
        <source>Вставленная партия: %1</source>
        <translation>Pasted game: %1</translation>
    </message>
    <message>
        <location filename="../mainwindow_review.cpp" line="38" />
        <source>Анализ партии</source>
        <translation>Game analysis</translation>
    </message>
    <message>
        <location filename="../mainwindow_review.cpp" line="55" />
        <source>В партии ещё нет ходов</source>
        <translation>The game has no moves yet</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="1" />
        <source>У чёрных кончилось время. Белые победили</source>
        <translation>Black's time is up. White wins</translation>
    </message>
    <message>
        <location filename="../mainwindow_rules.cpp" line="1" />
        <source>У белых кончилось время. Чёрные победили</source>
        <translation>White's time is up. Black wins</translation>
    </message>
    <message>
        <location filename="../mainwindow_layout.cpp" line="1" />
        <source>Партия двух игроков</source>
        <translation>A game between two players</translation>
    </message>
    <message>
        <location filename="../mainwindow_layout.cpp" line="1" />
        <source>%1: партия двух игроков</source>
        <translation>%1: a game between two players</translation>
    </message>
    <message>
        <location filename="../mainwindow_game.cpp" line="1" />
        <source>Простые: %1, дамки: %2</source>
        <translation>Men: %1, kings: %2</translation>
    </message>
    <message>
        <location filename="../mainwindow_openings.cpp" line="1" />
        <source>Дебюты</source>
        <translation>Openings</translation>
    </message>
    <message>
        <location filename="../mainwindow_openings.cpp" line="1" />
        <source>Ход %1 не сыгран: в партии дальше другой ход</source>
        <translation>%1 is not played: the game goes on with another move</translation>
    </message>
    <message>
        <location filename="../mainwindow_openings.cpp" line="1" />
        <source>Ход %1 сейчас сыграть нельзя</source>
        <translation>%1 cannot be played now</translation>
    </message>
    <message>
        <location filename="../mainwindow_variations.cpp" line="84" />
        <source>Ход из прошлой позиции</source>
        <translation>A move from an earlier position</translation>
    </message>
    <message>
        <location filename="../mainwindow_variations.cpp" line="85" />
        <source>В партии здесь сыгран ход %1. Начать с нового хода вариант, сохранив партию, или обрезать партию с этого хода?</source>
        <translation>The game has %1 here. Start a variation with the new move and keep the game, or cut the game at this move?</translation>
    </message>
    <message>
        <location filename="../mainwindow_variations.cpp" line="90" />
        <source>Начать вариант</source>
        <translation>Start a variation</translation>
    </message>
    <message>
        <location filename="../mainwindow_variations.cpp" line="91" />
        <source>Обрезать партию</source>
        <translation>Cut the game</translation>
    </message>
    <message>
        <location filename="../mainwindow_variations.cpp" line="95" />
        <source>Запомнить выбор</source>
        <translation>Remember the choice</translation>
    </message>
    <message>
        <location filename="../mainwindow_variations.cpp" line="64" />
        <source>Варианты</source>
        <translation>Variations</translation>
    </message>
    <message>
        <location filename="../mainwindow_variations.cpp" line="67" />
        <source>Лучше, по анализу: %1</source>
        <translation>Better, by the analysis: %1</translation>
    </message>
</context>
<context>
    <name>korvel::MoveListView</name>
    <message>
        <location filename="../movelistview.cpp" line="37"/>
        <source>Белые</source>
        <translation>White</translation>
    </message>
    <message>
        <location filename="../movelistview.cpp" line="37"/>
        <source>Чёрные</source>
        <translation>Black</translation>
    </message>
    <message>
        <location filename="../movelistview.cpp" line="38"/>
        <source>Начало партии</source>
        <translation>Game start</translation>
    </message>
</context>
<context>
    <name>korvel::AboutDialog</name>
    <message>
        <location filename="../aboutdialog.cpp" line="40"/>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <location filename="../aboutdialog.cpp" line="41"/>
        <source>Русские шашки: игра и анализ</source>
        <translation>Russian draughts: play and analysis</translation>
    </message>
    <message>
        <location filename="../aboutdialog.cpp" line="42"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>korvel::NewGameDialog</name>
    <message>
        <location filename="../newgamedialog.h" line="30"/>
        <source>Юзер Юзерович :-)))</source>
        <translation>Joe User :-)))</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="130"/>
        <source>Новая партия</source>
        <translation>New game</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="135"/>
        <source>Фамилия, имя:</source>
        <translation>Your name:</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="137"/>
        <source>Компьютер играет чёрными</source>
        <translation>Computer plays Black</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="138"/>
        <source>Компьютер играет белыми</source>
        <translation>Computer plays White</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="139"/>
        <source>Компьютер не играет :-)</source>
        <translation>Computer does not play :-)</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="140"/>
        <source>Контроль:</source>
        <translation>Limit:</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="141"/>
        <source>Время:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="142"/>
        <source>Глубина:</source>
        <translation>Depth:</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="143"/>
        <source>Случайный дебют :-))</source>
        <translation>Random opening :-))</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="144"/>
        <source>Классический движок</source>
        <translation>Classic engine</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="155" />
        <source>Уровень:</source>
        <translation>Level:</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="157" />
        <source>Полная сила</source>
        <translation>Full strength</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="131" />
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="146"/>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="1" />
        <source> мин</source>
        <translation> min</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="1" />
        <source>Добавка:</source>
        <translation>Increment:</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="1" />
        <source> с за ход</source>
        <translation> s a move</translation>
    </message>
    <message>
        <location filename="../newgamedialog.cpp" line="1" />
        <source>%1 (Эло %2)</source>
        <translation>%1 (Elo %2)</translation>
    </message>
</context>
<context>
    <name>TableVerdict</name>
    <message numerus="yes">
        <location filename="../verdicttext.cpp" line="12" />
        <source>выигрыш, ходов: %n</source>
        <translation>
            <numerusform>win in %n move</numerusform>
            <numerusform>win in %n moves</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../verdicttext.cpp" line="14" />
        <source>проигрыш</source>
        <translation>loss</translation>
    </message>
    <message numerus="yes">
        <location filename="../verdicttext.cpp" line="15" />
        <source>проигрыш, ходов: %n</source>
        <translation>
            <numerusform>loss in %n move</numerusform>
            <numerusform>loss in %n moves</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../verdicttext.cpp" line="19" />
        <location filename="../verdicttext.cpp" line="32" />
        <source>ничья</source>
        <translation>draw</translation>
    </message>
    <message>
        <location filename="../verdicttext.cpp" line="25" />
        <source>выигр. %1</source>
        <translation>win in %1</translation>
    </message>
    <message>
        <location filename="../verdicttext.cpp" line="27" />
        <source>проигр.</source>
        <translation>loss</translation>
    </message>
    <message>
        <location filename="../verdicttext.cpp" line="28" />
        <source>проигр. %1</source>
        <translation>loss in %1</translation>
    </message>
    <message>
        <location filename="../verdicttext.cpp" line="36" />
        <source>Эти файлы эндшпильных таблиц повреждены; их окончания компьютер играет без таблиц:</source>
        <translation>These endgame table files are damaged; the computer plays their endings without the tables:</translation>
    </message>
    <message>
        <location filename="../verdicttext.cpp" line="43" />
        <source>Повреждены эндшпильные таблицы; их окончания компьютер играет без таблиц:</source>
        <translation>Endgame tables are damaged; the computer plays their endings without the tables:</translation>
    </message>
    <message>
        <location filename="../verdicttext.cpp"/>
        <source>выигр.</source>
        <translation>win</translation>
    </message>
</context>
<context>
    <name>korvel::ReviewPanel</name>
    <message>
        <location filename="../reviewpanel.cpp" line="84" />
        <source>Партия не проанализирована</source>
        <translation>The game has not been analysed</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp" line="90" />
        <source>потеря в среднем</source>
        <translation>average loss</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp" line="91" />
        <source>Белые</source>
        <translation>White</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp" line="91" />
        <source>Чёрные</source>
        <translation>Black</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp" line="92" />
        <source>?! неточность, ? ошибка, ?? грубая ошибка; потеря в шашках за ход</source>
        <translation>?! inaccuracy, ? mistake, ?? blunder; loss in men per move</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp" line="113" />
        <source>Оценка за белых: %1 → %2</source>
        <translation>Score for White: %1 → %2</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp" line="122" />
        <source>Лучший ход, линия: %1 %2</source>
        <translation>Best move, line: %1 %2</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp" line="122" />
        <source>Лучше: %1 %2</source>
        <translation>Better: %1 %2</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp" line="129" />
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp" line="130" />
        <source>Анализ: %v из %m</source>
        <translation>Analysis: %v of %m</translation>
    </message>
    <message>
        <location filename="../reviewpanel.cpp"/>
        <source>%1: %2, %3, %4; потеря в среднем %5 за ход</source>
        <translation>%1: %2, %3, %4; average loss %5 per move</translation>
    </message>
    <message numerus="yes">
        <location filename="../reviewpanel.cpp"/>
        <source>%n неточность</source>
        <translation>
            <numerusform>%n inaccuracy</numerusform>
            <numerusform>%n inaccuracies</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../reviewpanel.cpp"/>
        <source>%n ошибка</source>
        <translation>
            <numerusform>%n mistake</numerusform>
            <numerusform>%n mistakes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../reviewpanel.cpp"/>
        <source>%n грубая ошибка</source>
        <translation>
            <numerusform>%n blunder</numerusform>
            <numerusform>%n blunders</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>korvel::ReviewStrengthDialog</name>
    <message>
        <location filename="../reviewstrength.cpp" line="40" />
        <source>Сила анализа партии</source>
        <translation>Game analysis strength</translation>
    </message>
    <message>
        <location filename="../reviewstrength.cpp" line="42" />
        <source>Время на позицию, с:</source>
        <translation>Time per position, s:</translation>
    </message>
    <message>
        <location filename="../reviewstrength.cpp" line="44" />
        <source>Глубина, полуходов:</source>
        <translation>Depth, plies:</translation>
    </message>
</context>
<context>
    <name>korvel::PuzzlePage</name>
    <message>
        <source>Удар</source>
        <translation>Shot</translation>
    </message>
    <message>
        <source>Прорыв в дамки</source>
        <translation>Breakthrough</translation>
    </message>
    <message>
        <source>Запирание</source>
        <translation>Lock</translation>
    </message>
    <message>
        <source>Окончание</source>
        <translation>Ending</translation>
    </message>
    <message>
        <source>Выигрыш материала</source>
        <translation>Winning material</translation>
    </message>
    <message>
        <source>Подсказка</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Следующая задача</source>
        <translation>Next puzzle</translation>
    </message>
    <message>
        <source>Тема:</source>
        <translation>Theme:</translation>
    </message>
    <message>
        <source>К началу решения</source>
        <translation>To the start of the solution</translation>
    </message>
    <message>
        <source>Ход назад</source>
        <translation>Move back</translation>
    </message>
    <message>
        <source>Ход вперёд</source>
        <translation>Move forward</translation>
    </message>
    <message>
        <source>К концу решения</source>
        <translation>To the end of the solution</translation>
    </message>
    <message>
        <source>Все темы</source>
        <translation>All themes</translation>
    </message>
    <message>
        <source>Задач этой темы нет</source>
        <translation>No puzzles of this theme</translation>
    </message>
    <message>
        <source>Задачи не найдены: %1</source>
        <translation>No puzzles found: %1</translation>
    </message>
    <message>
        <source>Задача %1</source>
        <translation>Puzzle %1</translation>
    </message>
    <message>
        <source>сложность %1 из 5</source>
        <translation>difficulty %1 of 5</translation>
    </message>
    <message>
        <source>Белые начинают и выигрывают</source>
        <translation>White to move and win</translation>
    </message>
    <message>
        <source>Чёрные начинают и выигрывают</source>
        <translation>Black to move and win</translation>
    </message>
    <message>
        <source>Не так. Попробуйте ещё раз</source>
        <translation>Not that one. Try again</translation>
    </message>
    <message>
        <source>Верно!</source>
        <translation>Right!</translation>
    </message>
    <message>
        <source>Решено после ошибки или подсказки: для рейтинга задача не решена.</source>
        <translation>Solved after a mistake or a hint: for the rating it stays unsolved.</translation>
    </message>
    <message>
        <source>Решено! Решение можно просмотреть ход за ходом.</source>
        <translation>Solved! The solution can be stepped through move by move.</translation>
    </message>
    <message>
        <source>Подсказка: ходит отмеченная шашка</source>
        <translation>Hint: the marked piece moves</translation>
    </message>
    <message>
        <source>Ваш рейтинг в задачах: %1 ± %2
Решено задач: %3 из %4</source>
        <translation>Your puzzle rating: %1 ± %2
Puzzles solved: %3 of %4</translation>
    </message>
</context>
<context>
    <name>korvel::StatisticsPage</name>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Забыть все сыгранные партии?</source>
        <translation>Forget every game played?</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Эло</source>
        <translation>Elo</translation>
    </message>
    <message>
        <source>Победы</source>
        <translation>Wins</translation>
    </message>
    <message>
        <source>Ничьи</source>
        <translation>Draws</translation>
    </message>
    <message>
        <source>Поражения</source>
        <translation>Losses</translation>
    </message>
    <message>
        <source>полная сила</source>
        <translation>full strength</translation>
    </message>
    <message>
        <source>Сыграно партий: %1. Ваша оценка на шкале уровней: %2 Эло. Следующая партия: уровень %3.</source>
        <translation>Games played: %1. Your estimate on the levels' scale: %2 Elo. Next game: level %3.</translation>
    </message>
    <message>
        <source>Партий против уровней ещё нет. Начните с уровня %1.</source>
        <translation>No games against the levels yet. Start with level %1.</translation>
    </message>
    <message>
        <source>Сбросить статистику...</source>
        <translation>Reset the statistics...</translation>
    </message>
</context>
<context>
    <name>korvel::TrainingWindow</name>
    <message>
        <source>Обучение</source>
        <translation>Training</translation>
    </message>
    <message>
        <source>Задачи</source>
        <translation>Puzzles</translation>
    </message>
    <message>
        <source>Статистика</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Окончания</source>
        <translation>Endings</translation>
    </message>
</context>
<context>
    <name>korvel::EndingPage</name>
    <message>
        <source>Две дамки ловят одну</source>
        <translation>Two kings catch one</translation>
    </message>
    <message>
        <source>Две дамки против одной: ничья</source>
        <translation>Two kings against one: a draw</translation>
    </message>
    <message>
        <source>Дамка и простая против дамки: выигрыш</source>
        <translation>King and man against king: the win</translation>
    </message>
    <message>
        <source>Дамка и простая против дамки: ничья</source>
        <translation>King and man against king: the draw</translation>
    </message>
    <message>
        <source>Три дамки: сначала занять большую дорогу</source>
        <translation>Three kings: take the main road first</translation>
    </message>
    <message>
        <source>Три дамки на большой дороге: треугольник Петрова</source>
        <translation>Three kings on the main road: Petrov's triangle</translation>
    </message>
    <message>
        <source>Три дамки против одной вне большой дороги</source>
        <translation>Three kings against one off the main road</translation>
    </message>
    <message>
        <source>Одна дамка удерживает большую дорогу</source>
        <translation>A lone king holds the main road</translation>
    </message>
    <message>
        <source>Две дамки и простая против дамки</source>
        <translation>Two kings and a man against a king</translation>
    </message>
    <message>
        <source>Две дамки против дамки и простой</source>
        <translation>Two kings against a king and a man</translation>
    </message>
    <message>
        <source>Правило 15 ходов: выиграть вовремя</source>
        <translation>The 15-move rule: win in time</translation>
    </message>
    <message>
        <source>Подсказка</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Заново</source>
        <translation>Start again</translation>
    </message>
    <message>
        <source>Нет таблиц окончаний для этого окончания</source>
        <translation>No endgame tables for this ending</translation>
    </message>
    <message>
        <source>Белые начинают и выигрывают</source>
        <translation>White to move and win</translation>
    </message>
    <message>
        <source>Чёрные начинают и выигрывают</source>
        <translation>Black to move and win</translation>
    </message>
    <message>
        <source>Белые начинают и делают ничью</source>
        <translation>White to move and draw</translation>
    </message>
    <message>
        <source>Чёрные начинают и делают ничью</source>
        <translation>Black to move and draw</translation>
    </message>
    <message>
        <source>Партия проиграна</source>
        <translation>The game is lost</translation>
    </message>
    <message>
        <source>Победа! У соперника нет хода</source>
        <translation>Won! The opponent has no move</translation>
    </message>
    <message>
        <source>Ничья по правилам</source>
        <translation>Drawn by the rules</translation>
    </message>
    <message>
        <source>Выигрыш сохранён: до победы ходов — %1</source>
        <translation>The win holds: %1 moves to go</translation>
    </message>
    <message>
        <source>Ничья удержана</source>
        <translation>The draw holds</translation>
    </message>
    <message>
        <source>Этот ход проигрывает</source>
        <translation>That move loses</translation>
    </message>
    <message>
        <source>Этот ход упускает выигрыш</source>
        <translation>That move lets the win go</translation>
    </message>
    <message>
        <source>При лучшей защите выигрыш займёт ходов: %1</source>
        <translation>Against the best defence the win takes %1 moves</translation>
    </message>
    <message>
        <source>Три дамки против одной: по правилу 15 ходов осталось ходов — %1</source>
        <translation>Three kings against one: %1 moves left under the 15-move rule</translation>
    </message>
</context>
<context>
    <name>korvel::OpeningExplorer</name>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Добавить партии</source>
        <translation>Add games</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Не все партии удалось прочитать; остальные добавлены.
%1</source>
        <translation>Some games could not be read; the others were added.
%1</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Дебют не назван</source>
        <translation>No named opening</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Партий в собрании: %1</source>
        <translation>Games in the collection: %1</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>; не прочитаны: %1</source>
        <translation>; not read: %1</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Ход</source>
        <translation>Move</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Дебют</source>
        <translation>Opening</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Оценка</source>
        <translation>Score</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Партий</source>
        <translation>Games</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Выигр.</source>
        <translation>Wins</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Ничьи</source>
        <translation>Draws</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Проигр.</source>
        <translation>Losses</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>для стороны, чей ход</source>
        <translation>for the side to move</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Оценка хода по дебютной книге, %1</source>
        <translation>The opening book's score of the move, %1</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Доля выигрышей %1</source>
        <translation>Share of wins %1</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Доля ничьих</source>
        <translation>Share of draws</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Доля проигрышей %1</source>
        <translation>Share of losses %1</translation>
    </message>
    <message>
        <location filename="../openingexplorer.cpp" line="1" />
        <source>Добавить партии…</source>
        <translation>Add games…</translation>
    </message>
</context>
<context>
    <name>korvel::VariationView</name>
    <message>
        <location filename="../variationview.cpp" line="85" />
        <source>Лучше, по анализу, вместо %1:</source>
        <translation>Better, by the analysis, instead of %1:</translation>
    </message>
    <message>
        <location filename="../variationview.cpp" line="85" />
        <source>Вариант вместо %1:</source>
        <translation>Variation instead of %1:</translation>
    </message>
    <message>
        <location filename="../variationview.cpp" line="86" />
        <source>(дальше ход недопустим)</source>
        <translation>(an illegal move ends it)</translation>
    </message>
    <message>
        <location filename="../variationview.cpp" line="88" />
        <source>К партии (Esc)</source>
        <translation>Back to the game (Esc)</translation>
    </message>
</context>
</TS>
