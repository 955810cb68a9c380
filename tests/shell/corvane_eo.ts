<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="eo" sourcelanguage="en">
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Dosiero</translation>
    </message>
    <message>
        <source>Water</source>
        <translation>Akvo</translation>
    </message>
</context>
<context>
    <name>CorvaneDoc</name>
    <message>
        <source>Untitled</source>
        <translation>Sentitola</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>%1, radius %2</source>
        <translation>%1, radiuso %2</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Malfari %1</translation>
    </message>
    <message>
        <source>X Pos: %1</source>
        <translation>X-pozicio: %1</translation>
    </message>
</context>
<context>
    <name>MapSizeDlg</name>
    <message>
        <source>Map Size</source>
        <translation>Mapgrandeco</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Map Zoom
Zoom</source>
        <translation>Mapa zomo
Zomo</translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Creating Map...</source>
        <translation>Kreante mapon...</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Malfaras %1...</translation>
    </message>
</context>
<context>
    <name>Tool</name>
    <message>
        <source>Paint</source>
        <translation>pentradon</translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation>Krajono</translation>
    </message>
</context>
<context>
    <name>Scratch</name>
    <message>
        <source>The scratch folder can be written by other users (mode %1); it is not used. Make it private with: chmod go-w %2</source>
        <translation>Aliaj uzantoj povas skribi en la provizora dosierujo (reĝimo %1); ĝi ne estas uzata. Privatigu ĝin per: chmod go-w %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Editor for the hex-terrain maps of a multi-user text game server.</source>
        <translation>Redaktilo por la sesangulaj terenmapoj de plurludanta teksta ludservilo.</translation>
    </message>
</context>
<context>
    <name>Terrain</name>
    <message>
        <source>Clear</source>
        <translation>Klara</translation>
    </message>
</context>
</TS>
