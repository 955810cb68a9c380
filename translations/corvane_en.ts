<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AboutDlg</name>
    <message>
        <source>Written by the corvane developers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Questions and comments are welcome on the project&apos;s issue tracker.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About corvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>corvane Version %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClipboardCommands</name>
    <message>
        <source>The selection is too large for the clipboard: its text would take %1, and the clipboard takes at most %2.

Export it as a map file of its own instead (File &gt; Export Region)?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard holds nothing to paste.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard holds no text and no hexes to paste.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard&apos;s text is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard&apos;s text does not read as a map.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard&apos;s text does not read as a map: it has an invalid terrain character at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard&apos;s text could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selection is too large to be turned: its box may hold at most %1 hexes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>region</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Editor for the hex-terrain maps of a multi-user text game server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map file to open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the cursor on hex X,Y of the map opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>corvane: --goto takes X,Y: two whole numbers from 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>corvane: one map at a time: &quot;%1&quot; is one file name too many.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>corvane: cannot write to standard output</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CorvaneApp</name>
    <message>
        <source>Maps left behind in the scratch folder &quot;%1&quot; are not offered for recovery.

%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CorvaneDoc</name>
    <message>
        <source>Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>paint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rectangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>line %1, cell %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 KiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 GiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 TiB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map&apos;s scratch file could not be used.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is the scratch file of a running editor; it cannot be %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No scratch file could be made in &quot;%1&quot;, so the map was not %2.

%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map file &quot;%1&quot; could not be opened.

</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>opened as a map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map file &quot;%1&quot; could not be opened.

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>loaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map file &quot;%1&quot; has an invalid terrain character at %2.
The map was not loaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map file &quot;%1&quot; has a row cut short after a terrain character at line %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (%1 such rows)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>.
That hex reads with elevation 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map file &quot;%1&quot; ends early, at %2.
Each missing hex repeats the last hex read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map could not be recovered.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>saved over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map could not be saved to &quot;%1&quot;; the file on disk was not changed.

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo is not available for this map: its journal could not be made.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>stroke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 cannot be undone: it grew larger than the undo history&apos;s limit of %2, so the history was cleared and the %1 went on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This %1 cannot be undone: it is larger than the undo history&apos;s limit of %2. Go on?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 was taken back: the map is as it was before it.

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The region could not be exported to &quot;%1&quot;; the file on disk was not changed.

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The hexes could not be found: the map&apos;s scratch could not be read or the selection&apos;s could not be written.

%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The hexes could not be selected.

%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportImageDlg</name>
    <message>
        <source>Export Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Whole map, %1 x %2 hexes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The &amp;visible part, %1 x %2 hexes from %3, %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Hexes per pixel:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Picture:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 x %2 pixels</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>File</name>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 was left half-written by a save that did not finish; its old content has been put back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 may be left half-written by a save that did not finish; its old content is kept in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no folder for the fill&apos;s spill file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the spill file is shorter than what was written to it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the undo journal is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a regular file but a folder; only map files are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a regular file but a FIFO; only map files are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a regular file but a character device; only map files are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a regular file but a block device; only map files are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a regular file but a socket; only map files are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a regular file but a special file; only map files are read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name is a symbolic link; it is not followed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is in use by another program (is another copy of the editor running in this folder?)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file belongs to another user; it is not overwritten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file has other hard links; it is not overwritten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>there is not enough free disk space for the map (%1 bytes are needed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no folder for the selection&apos;s spill file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GoToHexDlg</name>
    <message>
        <source>Go to Hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 must be a whole number from 0 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a whole number for %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>%1 changed on disk and was reloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, radius %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 changed on disk since it was opened. Overwrite it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map is still being worked on. Stop the work and close the editor?

A save that is stopped leaves the file on disk as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hex %1,%2 is not on the map: X goes from 0 to %3, Y from 0 to %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level %1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X Pos: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y Pos: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map Size: %1 x %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2, %3</source>
        <extracomment>The map&apos;s description for screen readers: the column, row and terrain panes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the hexes to move first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selection is too large to move.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hexes changed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection: %1 x %2, %3 hexes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export Image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go to Hex...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coordinates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom O&amp;ut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Terrain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light Woods</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heavy Woods</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mountain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Water</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rough</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Building</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Road</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 13</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 14</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level 15</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T&amp;ools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pencil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rectangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;ick</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Smaller Brush</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lar&amp;ger Brush</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paint Terrain and Elevation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paint Terrain Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paint Elevation Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About corvane...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Re&amp;gion...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flip &amp;Horizontal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flip &amp;Vertical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotate &amp;180</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Move Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;eplace...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste as Ne&amp;w Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Invert Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;Same Everywhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selec&amp;t</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Sa&amp;me</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapFileWatcher</name>
    <message>
        <source>The map file &quot;%1&quot; has changed on disk. Reload it and lose your changes?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapFormat</name>
    <message>
        <source>The dimensions of the map is either too small or this is not a valid map file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The dimensions of the map is far too large.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapSizeDlg</name>
    <message>
        <source>Map Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width (X)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height (Y)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a whole number from %1 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a whole number.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapToolBar</name>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More Buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1%</source>
        <comment>a zoom level</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MapViewWidget</name>
    <message>
        <source>Map</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OverviewDock</name>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OverviewWidget</name>
    <message>
        <source>The overview could not be read.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map Overview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>Painting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporting Image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filling...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating Map...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading Map...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving Map...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normalizing Map...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selecting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replacing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finding...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PromptFileName</name>
    <message>
        <source>Map files (*.map)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecoverMapDlg</name>
    <message>
        <source>Recover Map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Recover</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A map was not saved when its editor ended.

Map: %1
Size: %2 x %3
Last changed: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

It cannot be recovered: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Another map has been recovered already. Choose Later to recover this one at the next start.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplaceDlg</name>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any terrain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Levels from .. to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Terrain:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Elevation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Up to level:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the terrain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set the level to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raise by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lower by</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Te&amp;rrain:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ele&amp;vation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the &amp;selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the &amp;whole map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hexes found and selected: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nu&amp;mber:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveChangesDlg</name>
    <message>
        <source>Corvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map has been changed.
Would you like to save the changes?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Scratch</name>
    <message>
        <source>Its length cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It holds %1 hexes, not %2 x %3 = %4.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its description is a symbolic link; it is not followed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its description cannot be read: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its description is not believed. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its description cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its description is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch folder is a symbolic link; it is not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch folder&apos;s name is taken by something that is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch folder belongs to another user; it is not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch folder can be written by other users (mode %1); it is not used. Make it private with: chmod go-w %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file belongs to another user; it is not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file has other hard links; it is not used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no folder for scratch files (HOME is not set).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file of that name is in the way and is not ours to remove.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It cannot be examined: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It belongs to another user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other users can write to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file is a symbolic link; it is not followed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scratch file is in use by another editor.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShortcutsDlg</name>
    <message>
        <source>Page through the map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First and last column of the row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First and last hex of the map</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paint while held, as the pen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter by command or key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands and Keys</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the cursor, or a floating block</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop the line, rectangle or selection being dragged, or a floating block; stop long work; else select nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set a floating block down (with Ctrl, a moved block leaves its original)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatisticsDock</name>
    <message>
        <source>Hexes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Level %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terrain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hexes by terrain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hexes by elevation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection: %1 hexes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole map: %1 hexes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The map could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Counting... %1%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Counting...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusBar</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>corvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>corvane

Corvan


Corvane.Document
Corvan Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new document
New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an existing document
Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the active document
Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the active document with a new name
Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write a picture of the map, or of the part shown, as a PNG file
Export Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit the application; prompts to save documents
Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the window on the whole screen, or as before
Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List every command and key, with a filter
Keyboard Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the toolbar
Toggle ToolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the whole map in small
Toggle Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear
Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light Forest
Light Forest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heavy Forest
Heavy Forest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mountain
Mountain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Water
Water</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rough
Rough/Rubble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Building
Building</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pavement
Pavement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bridge
Bridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wall
Wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fire
Fire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoke
Smoke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ice
Ice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paint hex by hex
Pencil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paint a straight line between two hexes
Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paint every hex between two corners
Rectangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill the region of like hexes
Fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the cursor to a hex by its column and row
Go to Hex</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the map larger
Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the map smaller
Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the map at 100%
Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>X Pos: 0000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y Pos: 0000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terrain: Level 2 Water</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map Size: 1000 x 1000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rectangle, radius 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map Zoom
Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elevation
Elevation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show or hide the hexes counted by terrain and elevation
Toggle Statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lift the selected hexes to move them with the arrows or the mouse
Move Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find hexes by terrain and elevation and change them
Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the hexes between two corners
Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the region of like hexes
Select Same</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select every hex
Select All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select nothing
Select None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select what is not selected
Invert Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select every hex like the cursor&apos;s
Select Same Everywhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paint the selection with the brush
Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection: 120 x 40, 3,412 hexes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Terrain</name>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light Woods</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heavy Woods</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mountain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Water</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rough</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Building</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pavement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suspension Bridge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smoke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Tool</name>
    <message>
        <source>Paint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pencil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Same</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
