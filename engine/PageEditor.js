// The page editor's part inside the page. It runs in the program's own script world, which works while
// the page's own scripts stay off, once for each page loaded, and makes the page editable.
(function () {
    'use strict';
    if (window.larventaEditor)
        return true;

    var changes = 0;
    // The one way from this world to the program that needs no script of the page's: a console message.
    function report(kind) {
        console.log('larventa:' + kind + ' ' + changes);
    }
    document.addEventListener('input', function () {
        ++changes;
        report('changed');
    });
    document.addEventListener('selectionchange', function () {
        report('selection');
    });

    function cellAtCaret() {
        for (var node = window.getSelection().anchorNode; node && node !== document.body; node = node.parentNode)
            if (node.nodeName === 'TD' || node.nodeName === 'TH')
                return node;
        return null;
    }

    function putCaretIn(element, atEnd) {
        var range = document.createRange();
        range.selectNodeContents(element);
        range.collapse(!atEnd);
        var selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
    }

    function state() {
        return {
            inTable: cellAtCaret() !== null,
            bold: document.queryCommandState('bold'),
            italic: document.queryCommandState('italic'),
            underline: document.queryCommandState('underline'),
            unorderedList: document.queryCommandState('insertUnorderedList'),
            orderedList: document.queryCommandState('insertOrderedList'),
            undo: document.queryCommandEnabled('undo'),
            redo: document.queryCommandEnabled('redo'),
            block: String(document.queryCommandValue('formatBlock') || '').toLowerCase(),
            changes: changes
        };
    }

    function attribute(text) {
        return String(text).replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
    }

    function hasContent(node) {
        return node.textContent.replace(/[\s\u00a0]/g, '') !== '' ||
            node.querySelector('img, table, hr, object, embed, input, textarea, select') !== null;
    }

    // Editing puts blocks inside paragraphs (a list made from a paragraph gives <p><ul>), which a
    // reader of the saved page parses as a paragraph closed before the block: the block moves out of
    // the paragraph, between what came before it and what comes after.
    var blocks = 'ul, ol, h1, h2, h3, h4, h5, h6, table, div, blockquote, pre, hr';
    function liftBlocks(root) {
        for (var block = root.querySelector(':is(p) > :is(' + blocks + ')'); block;
             block = root.querySelector(':is(p) > :is(' + blocks + ')')) {
            var paragraph = block.parentNode;
            var rest = paragraph.cloneNode(false);
            rest.removeAttribute('id');
            while (block.nextSibling)
                rest.appendChild(block.nextSibling);
            paragraph.parentNode.insertBefore(block, paragraph.nextSibling);
            if (hasContent(rest))
                paragraph.parentNode.insertBefore(rest, block.nextSibling);
            if (!hasContent(paragraph))
                paragraph.parentNode.removeChild(paragraph);
        }
    }

    // Enter copies a paragraph's id into the new paragraph; an id names one element.
    function dropRepeatedIds(root) {
        var seen = {};
        Array.prototype.slice.call(root.querySelectorAll('[id]')).forEach(function (element) {
            if (Object.prototype.hasOwnProperty.call(seen, element.id))
                element.removeAttribute('id');
            else
                seen[element.id] = true;
        });
    }

    function doctype() {
        var type = document.doctype;
        if (!type)
            return '';
        var text = '<!DOCTYPE ' + type.name;
        if (type.publicId)
            text += ' PUBLIC "' + type.publicId + '"';
        if (type.systemId)
            text += (type.publicId ? '' : ' SYSTEM') + ' "' + type.systemId + '"';
        return text + '>\n';
    }

    function lastBlock() {
        var node = document.body;
        while (node && node.lastElementChild && !/^(IMG|BR|HR|TABLE)$/.test(node.lastElementChild.nodeName))
            node = node.lastElementChild;
        return node;
    }

    function inParagraph() {
        for (var node = window.getSelection().anchorNode; node && node !== document.body; node = node.parentNode)
            if (node.nodeName === 'P')
                return true;
        return false;
    }

    window.larventaEditor = {
        state: state,
        command: function (name, value) {
            // A list made in a paragraph stands inside it, which no reader parses back as it was; made in
            // a division it does not. The paragraph becomes a division first, a step of its own to undo.
            if ((name === 'insertUnorderedList' || name === 'insertOrderedList') &&
                !document.queryCommandState('insertUnorderedList') &&
                !document.queryCommandState('insertOrderedList') && inParagraph())
                document.execCommand('formatBlock', false, 'div');
            document.execCommand(name, false, value === undefined ? null : value);
            return state();
        },
        typeText: function (text) {
            String(text).split(/\r\n|\r|\n/).forEach(function (line, index) {
                if (index > 0)
                    document.execCommand('insertParagraph');
                if (line)
                    document.execCommand('insertText', false, line);
            });
            return state();
        },
        // A table as wide as the text, its borders on the cells themselves, so that a page without the
        // editor's style sheet shows them too; the caret goes into its first cell.
        insertTable: function (rows, columns) {
            var cell = '<td style="border:1px solid windowtext;padding:2pt 5pt;vertical-align:top;width:' +
                Math.floor(100 / columns) + '%"><p><br></p></td>';
            var row = '<tr>' + new Array(columns + 1).join(cell) + '</tr>';
            document.execCommand('insertHTML', false,
                '<table border="1" cellspacing="0" cellpadding="0" style="border-collapse:collapse;width:100%">' +
                new Array(rows + 1).join(row) + '</table><p><br></p>');
            var node = window.getSelection().anchorNode;
            while (node && node.nodeType !== 1)
                node = node.parentNode;
            var table = node && node.previousElementSibling;
            if (table && table.nodeName === 'TABLE' && table.rows.length)
                putCaretIn(table.rows[0].cells[0], false);
            return state();
        },
        // Tab in a table goes to the next cell, Shift+Tab to the one before; false outside a table.
        moveToCell: function (forward) {
            var cell = cellAtCaret();
            if (!cell)
                return false;
            var table = cell.closest('table');
            var cells = Array.prototype.slice.call(table.querySelectorAll('td, th')).filter(function (each) {
                return each.closest('table') === table;
            });
            var next = cells[cells.indexOf(cell) + (forward ? 1 : -1)];
            if (next)
                putCaretIn(next, true);
            return true;
        },
        insertPicture: function (source, width, height) {
            document.execCommand('insertHTML', false,
                '<img src="' + attribute(source) + '" width="' + width + '" height="' + height + '">');
            return state();
        },
        placeCaret: function (atEnd) {
            var block = atEnd ? lastBlock() : document.body;
            if (!block)
                return false;
            putCaretIn(block, atEnd);
            return true;
        },
        page: function () {
            var root = document.documentElement.cloneNode(true);
            liftBlocks(root);
            dropRepeatedIds(root);
            return {html: doctype() + root.outerHTML + '\n', changes: changes};
        }
    };

    document.designMode = 'on';
    document.execCommand('defaultParagraphSeparator', false, 'p');
    return true;
})();
