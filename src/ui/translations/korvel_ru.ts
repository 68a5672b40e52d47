<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>TableVerdict</name>
    <message numerus="yes">
        <location filename="../verdicttext.cpp" line="16"/>
        <source>выигрыш, ходов: %n</source>
        <translation>
            <numerusform>выигрыш, ходов: %n</numerusform>
            <numerusform>выигрыш, ходов: %n</numerusform>
            <numerusform>выигрыш, ходов: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../verdicttext.cpp" line="19"/>
        <source>проигрыш, ходов: %n</source>
        <translation>
            <numerusform>проигрыш, ходов: %n</numerusform>
            <numerusform>проигрыш, ходов: %n</numerusform>
            <numerusform>проигрыш, ходов: %n</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>korvel::MainWindow</name>
    <message numerus="yes">
        <location filename="../mainwindow_tools.cpp" line="90"/>
        <source>У белых %n шашек, а можно не больше 12</source>
        <translation>
            <numerusform>У белых %n шашка, а можно не больше 12</numerusform>
            <numerusform>У белых %n шашки, а можно не больше 12</numerusform>
            <numerusform>У белых %n шашек, а можно не больше 12</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../mainwindow_tools.cpp" line="91"/>
        <source>У чёрных %n шашек, а можно не больше 12</source>
        <translation>
            <numerusform>У чёрных %n шашка, а можно не больше 12</numerusform>
            <numerusform>У чёрных %n шашки, а можно не больше 12</numerusform>
            <numerusform>У чёрных %n шашек, а можно не больше 12</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../mainwindow_tools.cpp" line="96"/>
        <source>В этой позиции %n ходов — больше, чем может учесть программа</source>
        <translation>
            <numerusform>В этой позиции %n ход — больше, чем может учесть программа</numerusform>
            <numerusform>В этой позиции %n хода — больше, чем может учесть программа</numerusform>
            <numerusform>В этой позиции %n ходов — больше, чем может учесть программа</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>korvel::ReviewPanel</name>
    <message numerus="yes">
        <location filename="../reviewpanel.cpp" line="79"/>
        <source>%n неточность</source>
        <translation>
            <numerusform>%n неточность</numerusform>
            <numerusform>%n неточности</numerusform>
            <numerusform>%n неточностей</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../reviewpanel.cpp" line="79"/>
        <source>%n ошибка</source>
        <translation>
            <numerusform>%n ошибка</numerusform>
            <numerusform>%n ошибки</numerusform>
            <numerusform>%n ошибок</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../reviewpanel.cpp" line="80"/>
        <source>%n грубая ошибка</source>
        <translation>
            <numerusform>%n грубая ошибка</numerusform>
            <numerusform>%n грубые ошибки</numerusform>
            <numerusform>%n грубых ошибок</numerusform>
        </translation>
    </message>
</context>
</TS>
