#!/usr/bin/env python3
"""Writes rules/default/TalvexBeautifier.tvx, the default style, from the compact description below.

    python3 rules/default/make-style.py            # rewrites the .tvx beside this script

The .tvx is the product artifact and is committed; this script is only how it is made. Nothing at
build or test time runs it.

How the style works
-------------------
The section stack is the parser. Each section below is one state of a small parser; a rule acts on
the token at hand and may move to another state: enter a state above the current one (its exit
brings back the indent that was in force), change the state at the top (the indent of the state
it replaces comes back), or drop everything down to the unit level (`Root`).

* `Root` is always the bottom entry of the stack. The global section only recreates it when the
  stack is empty (the first tokens of a file) and then handles the token as `Root` would.
* Every other section ends with catch-all rules that stop every text token and line end, so a
  token is never seen by two states, and `Root` (the base section) acts only when it is alone.
* A state that ends on a token that belongs to the state below it (a section keyword ending a
  `var` section, say) leaves its level and hands the token on (`Dispatch Again`): the state below
  then does with it what it does with its own tokens (`pass_on`). Where the state below must act
  otherwise than it would on its own (no line break before `procedure` after `class`), the
  generator copies its rules instead (`redispatch`).
* Statements inside `if`/`for`/`while`/`with`/`on` bodies nest without `begin`, to any depth, one
  stack entry per body. A `;`, `end`, `until`, `except` or `finally` leaves the body and hands the
  token on, so one `;` ends all of them; an `else` is passed on by every body but the then-part
  of an `if` without an else yet, which takes it.
* Rules that look at the neighbours (operators, directives that are also names, generic brackets)
  come first in every state. They are written once: states whose lists of them start alike include
  a shared `Context ...` section (`Include Section`), which holds what they have in common and
  may include a shorter shared list in turn (`shared_context`).
* The states' own lists often end alike (line ends, catch-all stop rules): states whose lists end
  alike take in a shared `Tail ...` section after their own rules (`Then Section`), which holds
  what they have in common and may take in a shorter shared end in turn (`shared_tails`). The
  generator checks that every state's list, taken in before and after, is what it was.
* Spacing comes first in every rule group, then line breaks, then indent markers and section
  actions (a marker in front of a token hides the white space before it from a later space
  action). A token gets at most one indent marker behind it.
"""
from __future__ import annotations

import os
from dataclasses import dataclass, field, replace

MAX_BLANK_LINES = 2  # longer runs of blank lines are cut to this many
# Whether a parameter list that goes on after its "(" aligns its next lines under the column after
# the "(". Off: they take one more indent unit, as in most of Free Pascal's sources (on a quarter
# of them aligning kept 30 such lines as written and changed 315 that were).
ALIGN_PARAMETERS = True

TYPE_IDS = {
    'nl': 'et_NewLine', 'str': 'et_Quoted_String', 'ob': 'et_Open_Bracket', 'cb': 'et_Close_Bracket',
    'name': 'et_Name_Or_Label', 'math': 'et_Maths_Symbol', 'other': 'et_Other', 'pragma': 'et_Pragma',
}
TEXT_TYPES = ['str', 'ob', 'cb', 'name', 'math', 'other']
ALL_TYPES = ['nl'] + TEXT_TYPES


# --- handlers -----------------------------------------------------------------------------------
@dataclass(frozen=True)
class H:
    """What a group of rules does to one token: spaces, line breaks, then ops in order.

    ops: ('enter', S) ('change', S) ('section', S) ('exit', n) ('indb', n) ('inda', n), and
    ('save',) ('restore',) ('drop',) for the copies of the section stack."""
    sb: int | None = None
    sa: int | None = None
    lb: int = 0
    la: int = 0
    ops: tuple = ()
    go_on: bool = False  # the last rule does not stop: the section's later rules act as well
    again: bool = False  # after the last op (a section action), the token is dispatched again
    cond: tuple = ()  # conditions on the neighbours, (property, value) pairs, for every rule
    keep_comment: bool = False  # the line break before leaves a comment that trails the token before


def then(a: H, b: H) -> H:
    """a, then b on the same token."""
    if a.again and b != H():
        raise ValueError(f'nothing can follow a dispatch again: {a} then {b}')
    return H(sb=b.sb if b.sb is not None else a.sb, sa=b.sa if b.sa is not None else a.sa,
             lb=max(a.lb, b.lb), la=max(a.la, b.la), ops=a.ops + b.ops, go_on=b.go_on,
             again=a.again or b.again, cond=a.cond + b.cond,
             keep_comment=b.keep_comment if b.lb else a.keep_comment)


def h(sb=None, sa=None, lb=0, la=0, *ops) -> H:
    return H(sb, sa, lb, la, tuple(ops))


def ops(*o) -> H:
    return H(ops=tuple(o))


def when(hd: H, **cond) -> H:
    """hd, only where the neighbours meet cond (previous_value='then else', line_position=...)."""
    return replace(hd, cond=hd.cond + tuple((k.replace('_', ' ').title(), v) for k, v in cond.items()))


def breaking(hd: H) -> H:
    """hd, whose line break before the token leaves a comment trailing the previous one on its
    line: a declaration or statement moved to a line of its own does not take it along."""
    return replace(hd, keep_comment=True)


def pass_on(*o) -> H:
    """The section actions o, then the token goes to the new top section as if it had just come."""
    return H(ops=tuple(o), again=True)


STOP = H()

NL = H(sb=0)


# --- pattern matching (as the engine matches rule values) ----------------------------------------
def matches(pattern: str, text: str) -> bool:
    if not pattern:
        return False
    p, t, m, n = 0, 0, len(pattern), len(text)
    while p < m:
        c = pattern[p]
        if c == '*':
            if p == m - 1:
                return True
            return any(matches(pattern[p + 1:], text[t + k:]) for k in range(1, n - t + 1))
        if c == '\\':
            d = pattern[p + 1]
            if t >= n or text[t] != d:
                return False
            p += 2
        elif c == '?':
            if t >= n:
                return False
            p += 1
        else:
            if t >= n or text[t].upper() != c.upper():
                return False
            p += 1
        t += 1
        if t >= n:
            rest = pattern[p:]
            return rest == '' or rest == '*'
    return False


def literal(value: str) -> str:
    """The text a rule value stands for, for values without wildcards."""
    return value.replace('\\*', '*').replace('\\?', '?').replace('\\\\', '\\')


# --- sections -----------------------------------------------------------------------------------
@dataclass
class Section:
    name: str
    entries: list = field(default_factory=list)  # (type, value, H)

    def add(self, typ: str, values, handler: H):
        if isinstance(values, str):
            values = [values]
        for v in values:
            self.entries.append((typ, v, handler))
        return self

    def words(self, values, handler: H):
        return self.add('name', values.split() if isinstance(values, str) else values, handler)

    def handler_for(self, typ: str, text: str) -> H:
        acc = None
        for t, v, hd in self.entries:
            if t == typ and not hd.cond and matches(v, text):
                acc = hd if acc is None else then(acc, hd)
                if not hd.go_on:
                    return acc
        raise KeyError(f'{self.name}: no rule for {typ} {text!r}')

    def finish(self):
        """Catch-all rules: a token that no rule took is stopped here (a line end loses the
        blanks before it). A leading "_" is a token of its own: whatever the section does with
        it, the name that follows is left alone ("_label" must not become "_" and "label")."""
        self.glue('other', '_', 'Underscore')
        for typ in ALL_TYPES:
            if not any(t == typ and v == '*' and not hd.go_on and not hd.cond for t, v, hd in self.entries):
                self.add(typ, '*', NL if typ == 'nl' else STOP)
        return self


    def glue(self, typ: str, value: str, state: str):
        """After what the section does with this token, enter state (which looks at the next)."""
        for i, (t, v, hd) in enumerate(self.entries):
            if t == typ and not hd.go_on and matches(v, literal(value)):
                if v == value:
                    self.entries[i] = (t, v, then(hd, ops(('enter', state))))
                else:
                    self.entries.insert(i, (t, value, then(hd, ops(('enter', state)))))
                return
        self.entries.append((typ, value, ops(('enter', state))))


SECTIONS: dict[str, Section] = {}


def section(name: str) -> Section:
    s = Section(name)
    SECTIONS[name] = s
    return s


def redispatch(pre: H, parent: Section, typ: str, value: str, drop_lb=False) -> H:
    """pre (usually leaving levels), then what parent does with the token."""
    hd = parent.handler_for(typ, literal(value))
    if drop_lb:
        hd = replace(hd, lb=0)
    return then(pre, hd)


def shadowed(sec: Section, typ: str, value: str) -> bool:
    """Whether an earlier rule of sec already takes every token this value matches."""
    if '*' in value.replace('\\*', '') or '?' in value.replace('\\?', ''):
        return any(t == typ and v == '*' and not hd.go_on and not hd.cond for t, v, hd in sec.entries)
    return any(t == typ and matches(v, literal(value)) and not hd.go_on and not hd.cond
               for t, v, hd in sec.entries)


def fall_back(sec: Section, pre: H, parent: Section, types=TEXT_TYPES, drop_lb=False):
    """Every token of these types that sec has not taken yet: pre, then parent's rules for it."""
    for typ in types:
        for t, v, hd in parent.entries:
            if t == typ and not shadowed(sec, t, v):
                if drop_lb:
                    hd = replace(hd, lb=0)
                sec.add(t, v, then(pre, hd))


# --- word lists ---------------------------------------------------------------------------------
VISIBILITY = 'private protected public published automated'
ROUTINES = 'procedure function constructor destructor operator'
DECL_SECTIONS = 'type var const threadvar resourcestring label exports'
TYPE_BODIES = 'record object class interface dispinterface objcclass objcprotocol objccategory cppclass'
CHAIN_STATEMENTS = 'if while for with'
# Words that follow a declaration's ";" on the same line ("procedure A; virtual; abstract;",
# "var X: cint; cvar; external;"): they do not start a new declaration.
DIRECTIVES = ('abstract assembler cdecl compilerproc cvar default deprecated dynamic experimental '
              'export external final forward index inline message name noreturn nostackframe '
              'overload override pascal platform public register reintroduce safecall static '
              'stdcall varargs virtual')
# Words that cannot stand inside a statement: met there, the structure has been lost (unbalanced
# {$ifdef} branches, say), and the stack starts again from the unit level.
RESET_IN_CODE = ('procedure function constructor destructor implementation initialization '
                 'finalization')
RESET_IN_DECL = 'implementation initialization finalization'

# Spacing inside expressions. "+", "-" (unary minus, exponents as in 1e-5), "*" ("**"), "/", "<"
# and ">" (generic brackets) are left as written: a rule sees only its own token. After "+", "-",
# "*" and "/" the state "After Operator" keeps "=" where it is ("+=" is one operator).
EXPR_SPACING = [
    ('math', ':=', h(1, 1)), ('math', '=', h(1, 1)), ('math', '<>', h(1, 1)),
    ('math', '<=', h(1, 1)), ('math', '>=', h(1, 1)),
    ('other', ',', h(0, 1)),
]
DECL_SPACING = [('other', ':', h(0, 1)), ('other', ';', h(0, 1))] + EXPR_SPACING


def add_spacing(sec: Section, spacing):
    for typ, v, hd in spacing:
        sec.add(typ, v, hd)


# --- the states ---------------------------------------------------------------------------------
def build():
    # Sections are created first (so rules can name them), then filled parents first.
    for n in ['Global', 'Root', 'Unit Prefix', 'Uses', 'Declarations', 'Declaration Names', 'Declaration',
              'Routine Type',
              'Heading', 'Interface Part', 'Routine Heading', 'Routine', 'No Body', 'Locals', 'Nested',
              'Property', 'Type Head', 'Class Of', 'Helper For', 'Type Body',
              'Member Prefix', 'Variant', 'Variant Labels', 'Declaration Brackets',
              'Expression Brackets', 'Statements', 'Case', 'Case Labels', 'Asm',
              'Underscore', 'After Operator', 'Head', 'Then', 'Else', 'Do', 'Then Body', 'Body',
              'Branch']:
        section(n)
    S = SECTIONS
    leave = pass_on(('exit', 1))  # the state ends before the token, which goes to the one below
    if ALIGN_PARAMETERS:
        section('Parameters')
        parameters = when(h(None, 0, 0, 0, ('align',), ('enter', 'Parameters')), line_position='lp_Not_Last')
    else:
        parameters = h(None, 0, 0, 0, ('enter', 'Declaration Brackets'))

    # Unit level: the global section. It acts when the stack is empty or holds only "Root", a
    # section without rules; every construct is entered above a fresh "Root", and going back to
    # "Root" (a change of section) is how a lost structure is given up.
    unit = S['Global']
    into = ('section', 'Root')
    unit.add('nl', '*', NL)
    unit.add('other', ';', h(0))
    unit.words('unit program library package', h(lb=1))
    unit.words('uses contains requires', h(None, None, 1, 1, into, ('enter', 'Uses'), ('inda', 1)))
    unit.words('interface', h(None, None, 1, 0, ('section', 'Interface Part')))
    unit.words('implementation', h(None, None, 1, 0, into))
    unit.words('initialization finalization', h(None, None, 1, 0, into, ('enter', 'Statements'), ('inda', 1)))
    unit.words(DECL_SECTIONS, h(None, None, 1, 0, into, ('enter', 'Declarations'), ('inda', 1)))
    unit.words(ROUTINES, h(None, None, 1, 0, into, ('enter', 'Routine Heading'), ('inda', 1)))
    unit.words('class generic', h(None, None, 1, 0, into, ('enter', 'Unit Prefix')))
    unit.words('property', h(None, None, 1, 0, into, ('enter', 'Property'), ('inda', 1)))
    unit.words('begin', h(None, None, 1, 0, into, ('enter', 'Statements'), ('inda', 1)))
    unit.words('asm', h(None, None, 1, 0, into, ('enter', 'Asm'), ('inda', 1)))
    unit.words('end', h(None, None, 1, 0, into))
    unit.words(VISIBILITY, h(lb=1))
    unit.add('ob', '*', h(None, 0, 0, 0, into, ('enter', 'Declaration Brackets')))
    add_spacing(unit, DECL_SPACING)
    unit.add('cb', '*', h(0))
    unit.add('other', '_', ops(into, ('enter', 'Underscore')))
    # Conditional compilation: every branch starts with the nesting the first one started with,
    # and after {$endif} the nesting goes on as the last branch left it. No other section has
    # rules for pragmas, so these are met whatever the state.
    unit.add('pragma', ['endif*', 'ifend*'], ops(('drop',)))
    unit.add('pragma', 'if*', ops(('save',)))  # ifdef, ifndef, ifopt, if
    unit.add('pragma', 'else*', ops(('restore',)))  # else, elseif

    def reset(sec: Section, words):
        for w in words.split():
            sec.add('name', w, pass_on(into))

    uprefix = S['Unit Prefix']  # after "class" or "generic" at unit level
    uprefix.add('nl', '*', NL)
    for w in 'procedure function constructor destructor operator property var threadvar'.split():
        uprefix.add('name', w, redispatch(ops(('exit', 1)), unit, 'name', w, drop_lb=True))
    for typ in TEXT_TYPES:
        uprefix.add(typ, '*', ops(('exit', 1)))
    uprefix.finish()

    uses = S['Uses']
    uses.add('nl', '*', NL)
    uses.add('other', ';', h(0, None, 0, 0, ('exit', 1)))
    uses.add('other', ',', h(0, 1))
    uses.words('in', h(1, 1))
    reset(uses, RESET_IN_DECL)
    uses.finish()

    # Declaration sections: var, const, type, ... at unit level or inside a routine -----------------
    decls = S['Declarations']
    decls.add('nl', '*', NL)
    decls.add('other', ';', h(0))
    # What ends a declaration section goes to the state below: the unit level, the interface
    # part or the declarations of a routine.
    for w in (DECL_SECTIONS + ' ' + ROUTINES + ' uses begin asm class property').split():
        decls.add('name', w, leave)
    reset(decls, 'end interface implementation initialization finalization')
    decls.words(DIRECTIVES, ops(('enter', 'Declaration')))
    decls.add('name', '*', breaking(h(None, None, 1, 0, ('enter', 'Declaration Names'))))
    decls.add('other', ['_', '&'], breaking(h(None, None, 1, 0, ('enter', 'Declaration Names'))))
    decls.add('ob', '[', breaking(h(None, 0, 1, 0, ('enter', 'Declaration Brackets'))))
    decls.finish()

    # The names a declaration declares, up to its ":" or "=": a list of names continues in line.
    names = S['Declaration Names']
    names.add('nl', '*', NL)
    names.add('other', ':', h(0, 1, 0, 0, ('change', 'Declaration'), ('inda', 1)))
    names.add('math', '=', h(1, 1, 0, 0, ('change', 'Declaration'), ('inda', 1)))
    names.add('other', ',', h(0, 1))
    names.add('other', ';', h(0, None, 0, 0, ('exit', 1)))
    names.words('end', h(None, None, 1, 0, ('exit', 2)))
    names.add('ob', '*', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
    names.add('cb', '*', h(0))
    reset(names, RESET_IN_DECL)
    names.finish()

    # One declaration, after its ":" or "="; ends at ";". The indent is one more than the
    # declaration's line for continuation lines, one less for the body of a record or class.
    decl = S['Declaration']
    decl.add('nl', '*', NL)
    decl.add('other', ';', h(0, None, 0, 0, ('exit', 1)))
    decl.words('end', h(None, None, 1, 0, ('exit', 2)))  # last field of a record, without ";"
    decl.add('ob', '*', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
    decl.add('cb', '*', h(0))
    decl.words(TYPE_BODIES, ops(('indb', -1), ('enter', 'Type Head'), ('inda', 1)))
    decl.words('procedure function', ops(('enter', 'Routine Type')))
    reset(decl, RESET_IN_DECL)
    add_spacing(decl, DECL_SPACING)
    decl.finish()

    rtype = S['Routine Type']
    rtype.add('nl', '*', NL)
    rtype.add('other', ';', h(0, None, 0, 0, ('exit', 2)))
    rtype.words('end', h(None, None, 1, 0, ('exit', 3)))
    rtype.add('ob', '(', parameters)
    rtype.add('ob', '*', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
    rtype.add('cb', '*', h(0))
    add_spacing(rtype, DECL_SPACING)
    rtype.finish()

    # Routine headings. In a class or the interface part a heading has no body ("Heading"); at
    # the unit level or among a routine's declarations ("Routine Heading") it has one, unless a
    # directive says forward or external, or another heading follows at once or after constants
    # and types only (a fragment of headings for an interface part).
    def heading_rules(sec: Section, semicolon: H):
        sec.add('nl', '*', NL)
        sec.add('other', ';', semicolon)
        sec.add('ob', '(', parameters)
        sec.add('ob', '*', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
        sec.add('cb', '*', h(0))
        reset(sec, RESET_IN_DECL)
        add_spacing(sec, DECL_SPACING)
        sec.finish()

    heading_rules(S['Heading'], h(0, None, 0, 0, ('exit', 1)))
    heading_rules(S['Routine Heading'], h(0, None, 0, 0, ('change', 'Routine')))

    # The interface part: routine headings without bodies; the rest as at the unit level.
    ipart = S['Interface Part']
    here = ('section', 'Interface Part')
    ipart.words('uses', h(None, None, 1, 1, here, ('enter', 'Uses'), ('inda', 1)))
    ipart.words(DECL_SECTIONS, h(None, None, 1, 0, here, ('enter', 'Declarations'), ('inda', 1)))
    ipart.words(ROUTINES, h(None, None, 1, 0, here, ('enter', 'Heading'), ('inda', 1)))

    # After a heading's ";": its directives, then the routine's declarations and body ("Locals").
    routine = S['Routine']
    routine.add('nl', '*', NL)
    routine.add('other', ';', h(0))
    routine.words('forward external', ops(('change', 'No Body')))
    routine.words(DIRECTIVES, STOP)
    routine.add('str', '*', STOP)
    routine.add('ob', '[', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
    routine.words(ROUTINES, leave)
    # Constants and types between two headings are as common in fragments of interface headings
    # as in routines: only a var section or a block makes the routine's declarations "Locals".
    routine.words('const type label resourcestring', h(None, None, 1, 0, ('enter', 'Declarations'), ('inda', 1)))
    reset(routine, RESET_IN_DECL + ' end interface')
    for typ in TEXT_TYPES:
        routine.add(typ, '*', pass_on(('change', 'Locals')))

    nobody = S['No Body']  # forward or external: the directives up to the next declaration
    nobody.add('nl', '*', NL)
    nobody.add('other', ';', h(0))
    nobody.words(DIRECTIVES, STOP)
    nobody.add('str', '*', STOP)
    nobody.add('ob', '[', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
    for typ in TEXT_TYPES:
        nobody.add(typ, '*', leave)

    # A routine's declarations and its block; a nested routine is one unit deeper ("Nested"
    # keeps the routine's own indent for what follows the nested ones).
    local = S['Locals']
    local.add('nl', '*', NL)
    local.add('other', ';', h(0, None, 0, 0, ('exit', 1)))
    local.words(DECL_SECTIONS, h(None, None, 1, 0, ('enter', 'Declarations'), ('inda', 1)))
    local.words(ROUTINES, h(None, None, 1, 0, ('enter', 'Nested'), ('indb', 1), ('enter', 'Routine Heading'),
                            ('inda', 1)))
    local.words('begin', h(None, None, 1, 0, ('enter', 'Statements'), ('inda', 1)))
    local.words('asm', h(None, None, 1, 0, ('enter', 'Asm'), ('inda', 1)))
    reset(local, RESET_IN_DECL + ' end interface')
    local.finish()

    nested = S['Nested']
    nested.add('nl', '*', NL)
    nested.words(ROUTINES, h(None, None, 1, 0, ('enter', 'Routine Heading'), ('inda', 1)))
    for typ in TEXT_TYPES:
        nested.add(typ, '*', leave)

    prop = S['Property']
    prop.add('nl', '*', NL)
    prop.add('other', ';', h(0, None, 0, 0, ('exit', 1)))
    prop.add('ob', '*', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
    prop.add('cb', '*', h(0))
    add_spacing(prop, DECL_SPACING)
    prop.finish()

    # Brackets in declarations. A parameter list that goes on after its "(" on the same line
    # aligns its next lines under the column after the "(" ("Parameters"), and so do the
    # brackets inside it: the end of an inner alignment gives back the outer one's column,
    # which the indent of a section's exit would replace.
    def bracket_rules(sec: Section, open_: H, close: H):
        sec.add('nl', '*', NL)
        sec.add('ob', '*', open_)
        sec.add('cb', '*', close)
        sec.words('record', ops(('enter', 'Type Head'), ('inda', 1)))
        sec.words('case', h(None, None, 1, 0, ('enter', 'Variant'), ('inda', 1)))
        reset(sec, RESET_IN_DECL)
        add_spacing(sec, DECL_SPACING)
        sec.finish()

    bracket_rules(S['Declaration Brackets'], h(None, 0, 0, 0, ('enter', 'Declaration Brackets')),
                  h(0, None, 0, 0, ('exit', 1)))
    if ALIGN_PARAMETERS:
        bracket_rules(S['Parameters'], h(None, 0, 0, 0, ('align',), ('enter', 'Parameters')),
                      h(0, None, 0, 0, ('exit', 1), ('alignend',)))

    # Class, object, record and interface bodies -----------------------------------------------------
    body = S['Type Body']
    member_words = [
        (VISIBILITY, h(None, None, 1, 0, ('change', 'Type Body'), ('inda', 1))),
        ('strict', h(None, None, 1, 0, ('change', 'Type Body'), ('enter', 'Member Prefix'))),
        ('class', h(None, None, 1, 0, ('enter', 'Member Prefix'))),
        (ROUTINES, h(None, None, 1, 0, ('enter', 'Heading'), ('inda', 1))),
        ('property', h(None, None, 1, 0, ('enter', 'Property'), ('inda', 1))),
        ('var const type threadvar resourcestring', h(lb=1)),
        ('case', h(None, None, 1, 0, ('enter', 'Variant'), ('inda', 1))),
        ('end', h(None, None, 1, 0, ('exit', 1))),
    ]
    field_start = breaking(h(None, None, 1, 0, ('enter', 'Declaration Names')))
    body.add('nl', '*', NL)
    body.add('other', ';', h(0))
    for words, hd in member_words:
        body.words(words, hd)
    reset(body, RESET_IN_DECL + ' interface begin')
    body.words(DIRECTIVES, ops(('enter', 'Declaration')))
    body.add('ob', '[', h(None, 0, 1, 0, ('enter', 'Declaration Brackets')))
    body.add('ob', '*', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
    body.add('cb', '*', h(0))
    body.add('name', '*', field_start)
    body.add('other', ['_', '&'], field_start)
    body.finish()

    mprefix = S['Member Prefix']  # after "class" or "strict"
    mprefix.add('nl', '*', NL)
    for w in (VISIBILITY + ' ' + ROUTINES + ' property var threadvar').split():
        mprefix.add('name', w, redispatch(ops(('exit', 1)), body, 'name', w, drop_lb=True))
    for typ in TEXT_TYPES:
        mprefix.add(typ, '*', ops(('exit', 1)))
    mprefix.finish()

    # After "class", "record", ... up to the first member: parents, "of", "helper for", ";".
    body_start = ops(('change', 'Type Body'), ('indb', 1))
    thead = S['Type Head']
    thead.add('nl', '*', then(NL, body_start))
    thead.add('ob', '(', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
    thead.add('cb', '*', h(0))
    thead.words('of', ops(('change', 'Class Of')))
    thead.words('for', ops(('change', 'Helper For')))
    thead.words('sealed abstract helper external name packed bitpacked', STOP)
    thead.add('other', ';', h(0, None, 0, 0, ('exit', 2)))
    thead.add('other', '.', STOP)
    thead.add('str', '*', STOP)
    for typ in ('name', 'other', 'ob'):  # a body that starts on the line of "class" or "record"
        thead.add(typ, '*', replace(body_start, go_on=True))
    for words, hd in member_words:
        thead.words(words, hd)
    thead.add('ob', '[', h(None, 0, 1, 0, ('enter', 'Declaration Brackets')))
    thead.add('name', '*', field_start)
    thead.add('other', ['_', '&'], field_start)
    thead.finish()

    classof = S['Class Of']
    classof.add('nl', '*', NL)
    classof.add('other', ';', h(0, None, 0, 0, ('exit', 2)))
    classof.words('end', h(None, None, 1, 0, ('exit', 3)))
    classof.finish()

    helper = S['Helper For']
    helper.add('nl', '*', then(NL, body_start))
    helper.add('other', ';', h(0, None, 0, 0, ('exit', 2)))
    helper.words('end', h(None, None, 1, 0, ('exit', 1)))
    helper.finish()

    variant = S['Variant']
    variant.add('nl', '*', NL)
    variant.words('of', h(1, None, 0, 1, ('change', 'Variant Labels'), ('inda', 1)))
    add_spacing(variant, DECL_SPACING)
    variant.finish()

    vlabels = S['Variant Labels']
    vlabels.add('nl', '*', NL)
    vlabels.add('other', ':', h(0, 1))
    vlabels.add('other', ';', h(0, None, 0, 1))
    vlabels.add('ob', '*', h(None, 0, 0, 0, ('enter', 'Declaration Brackets')))
    vlabels.add('cb', '*', h(0, None, 0, 0, ('exit', 2)))
    vlabels.words('end', h(None, None, 1, 0, ('exit', 2)))
    add_spacing(vlabels, EXPR_SPACING)
    vlabels.finish()

    # Statements ------------------------------------------------------------------------------------
    # Statement lists: begin..end, try..except/finally..end, repeat..until, the else part of a
    # case, initialization and finalization.
    list_else = h(None, None, 1, 0, ('change', 'Statements'), ('inda', 1))
    list_until = h(None, None, 1, 0, ('change', 'Body'), ('inda', 1))

    def simple_start(sec: Section, pre: H):
        """Any other token starts a simple statement; only brackets need more than pre."""
        for typ in TEXT_TYPES:
            if typ == 'ob':
                sec.add(typ, '*', then(pre, h(None, 0, 0, 0, ('enter', 'Expression Brackets'))))
            elif typ == 'cb':
                sec.add(typ, '*', then(pre, h(0)))
            else:
                sec.add(typ, '*', pre)

    stmts = S['Statements']
    stmts.add('nl', '*', NL)
    stmts.add('other', ';', h(0, None, 0, 1))
    stmts.words('end', h(None, None, 1, 0, ('exit', 1)))
    stmts.words('until', list_until)
    stmts.words('except finally else otherwise', list_else)
    reset(stmts, RESET_IN_CODE)
    for typ in TEXT_TYPES:  # every other token starts a statement on a line of its own
        stmts.add(typ, '*', replace(breaking(h(lb=1)), go_on=True))
    stmts.words('begin try repeat', ops(('enter', 'Statements'), ('inda', 1)))
    stmts.words(CHAIN_STATEMENTS + ' on', ops(('enter', 'Head'), ('inda', 1)))
    stmts.words('case', ops(('enter', 'Case'), ('inda', 1)))
    stmts.words('asm', ops(('enter', 'Asm'), ('inda', 1)))
    simple_start(stmts, ops(('enter', 'Body'), ('inda', 1)))
    stmts.finish()

    def add_expression(sec: Section):
        for op in ('+', '-', '\\*', '/'):
            sec.add('math', op, ops(('enter', 'After Operator')))
        sec.add('ob', '*', h(None, 0, 0, 0, ('enter', 'Expression Brackets')))
        sec.add('cb', '*', h(0))
        add_spacing(sec, EXPR_SPACING)

    def add_terminators(sec: Section, own_else: bool):
        """The tokens that end an unbraced body: it is left, and the token goes to the state
        below (the body around it, or the statement list). The then-part of an if takes its
        else; every other body ends before it."""
        sec.words('end until except finally otherwise', leave)
        sec.add('other', ';', leave)
        if own_else:
            sec.words('else', h(None, None, 1, 0, ('change', 'Else'), ('inda', 1)))
        else:
            sec.words('else', leave)
        reset(sec, RESET_IN_CODE)

    for name, own_else in (('Then Body', True), ('Body', False)):
        sec = S[name]
        sec.add('nl', '*', NL)
        add_terminators(sec, own_else)
        sec.add('other', ':', h(0, 1))  # a label
        add_expression(sec)
        sec.finish()

    head = S['Head']  # if, while, for, with, on: up to then or do
    head.add('nl', '*', NL)
    head.words('then', h(1, None, 0, 0, ('change', 'Then'), ('inda', 1)))
    head.words('do', h(1, None, 0, 0, ('change', 'Do'), ('inda', 1)))
    add_terminators(head, False)
    head.add('other', ':', h(0, 1))  # on E: Exception do
    add_expression(head)
    head.finish()

    def start_state(sec: Section, kind: str):
        """The first token of a body (after then, else, do or a case label)."""
        body_name = 'Then Body' if kind == 'then' else 'Body'
        br = kind == 'branch'
        sec.add('nl', '*', NL)
        add_terminators(sec, kind == 'then')
        if kind == 'else':
            sec.words('if', ops(('change', 'Head'), ('inda', 1)))  # else if
        # Every other token starts the body: its line, its indent; then what the token opens.
        for typ in TEXT_TYPES:
            sec.add(typ, '*', replace(h(None, None, 0 if br else 1, 0, ('change', body_name), ('indb', 1)),
                                      go_on=True))
        sec.words('begin', h(None, None, 1, 0, *(() if br else (('indb', -1),)),
                             ('enter', 'Statements'), ('inda', 1)))
        sec.words(CHAIN_STATEMENTS, h(None, None, 1, 0, ('enter', 'Head'), ('inda', 1)))
        sec.words('case', h(None, None, 1, 0, ('enter', 'Case'), ('inda', 1)))
        sec.words('try repeat', h(None, None, 1, 0, ('enter', 'Statements'), ('inda', 1)))
        sec.words('asm', h(None, None, 1, 0, ('enter', 'Asm'), ('inda', 1)))
        simple_start(sec, ops(('inda', 1)))
        sec.finish()

    start_state(S['Then'], 'then')
    start_state(S['Else'], 'else')
    start_state(S['Do'], 'do')
    start_state(S['Branch'], 'branch')

    case = S['Case']
    case.add('nl', '*', NL)
    case.words('of', h(1, None, 0, 1, ('change', 'Case Labels'), ('inda', 1)))
    add_expression(case)
    case.finish()

    labels = S['Case Labels']
    labels.add('nl', '*', NL)
    labels.add('other', ':', h(0, 1, 0, 0, ('enter', 'Branch'), ('inda', 1)))
    labels.words('else otherwise', list_else)
    labels.words('end', h(None, None, 1, 0, ('exit', 1)))
    labels.add('other', ';', h(0, None, 0, 1))
    reset(labels, RESET_IN_CODE)
    add_expression(labels)
    labels.finish()

    xb = S['Expression Brackets']
    xb.add('nl', '*', NL)
    xb.add('ob', '*', h(None, 0, 0, 0, ('enter', 'Expression Brackets')))
    xb.add('cb', '*', h(0, None, 0, 0, ('exit', 1)))
    for op in ('+', '-', '\\*', '/'):
        xb.add('math', op, ops(('enter', 'After Operator')))
    reset(xb, RESET_IN_CODE)
    add_spacing(xb, EXPR_SPACING)
    xb.finish()

    under = S['Underscore']  # after a leading "_": the rest of the name
    under.add('other', '_', STOP)
    under.add('nl', '*', then(NL, ops(('exit', 1))))
    for typ in TEXT_TYPES:
        under.add(typ, '*', ops(('exit', 1)))

    after_op = S['After Operator']  # after "+", "-", "*", "/" in an expression
    after_op.add('nl', '*', then(NL, ops(('exit', 1))))
    after_op.add('math', '=', ops(('exit', 1)))
    after_op.add('ob', '*', h(None, 0, 0, 0, ('exit', 1), ('enter', 'Expression Brackets')))
    after_op.add('math', ['+', '-', '\\*', '/'], STOP)
    after_op.add('other', '_', ops(('exit', 1), ('enter', 'Underscore')))
    for typ in TEXT_TYPES:
        after_op.add(typ, '*', ops(('exit', 1)))

    asm = S['Asm']
    asm.add('nl', '*', NL)
    asm.words('end', h(None, None, 1, 0, ('exit', 1)))
    asm.finish()


# --- rules that look at the neighbours ----------------------------------------------------------
# Each section starts with these rules, few of which stop: every name is written as the
# capitalisation list has it (the list holds only keywords; any other name stays as written and
# nothing is learnt), then words and symbols whose layout depends on the tokens beside them.
# The rule file holds each run of them once: sections whose lists start alike take the common
# start in from a shared "Context ..." section ("Include Section"; shared_context).
CONTEXT_CONDITIONS = {'prev_type': 'Previous Type', 'prev': 'Previous Value', 'next_type': 'Next Type',
              'next': 'Next Value', 'pos': 'Line Position', 'same': 'Same Line'}
CONTEXT: dict[str, list] = {}  # section -> [(type, value, action, parm, conditions, section, stop)]


def context(sections, typ: str, values, acts, stop=False, **cond):
    """Rules for these sections, tried before the section's own rules: acts is [(action, parm)]
    or [(action, parm, section)] (actions_of), cond the neighbour conditions; only the last rule
    may stop."""
    names = [n for n in SECTIONS if n != 'Asm'] if sections == '*' else sections.split(',')
    values = values.split() if isinstance(values, str) else values
    for n in names:
        if n not in SECTIONS:
            raise KeyError(n)
        for v in values:
            for i, act in enumerate(acts):
                act, parm, target = act if len(act) == 3 else (*act, None)
                CONTEXT.setdefault(n, []).append((typ, v, act, parm, dict(cond), target,
                                                  stop and i == len(acts) - 1))


# Words after which "+" and "-" are signs and "^" starts a pointer type, not operators.
OPERATOR_WORDS = ('and or xor not div mod shl shr in is as then else do of to downto until '
                  'begin case if while repeat with exit return raise')
# "1e-5" is "1e", "-", "5": a name of digits ending in "e" is the first half of a number.
EXPONENTS = ' '.join(f'{d}e {d}*e' for d in range(10))
# Directives that are also names ("Write(x)", "x.Name := ..."): lower case only where they stand
# as directives, as written elsewhere; they are not in the capitalisation list.
NAME_DIRECTIVES = ('name index read write default message register stored implements external '
                   'forward export platform static local far near nodefault readonly writeonly '
                   'dispid enumerator final dynamic')
PROPERTY_SPECIFIERS = 'read write default stored index implements nodefault readonly writeonly dispid'
# The tokens after which an operand comes: "+" and "-" are signs there, "^" starts a pointer type.
OPERAND_EXPECTED = (f'( [ , ; : := = <> < > <= >= + - \\* / @ . {OPERATOR_WORDS} {EXPONENTS}')
EXPRESSION_LEVELS = ','.join(['Statements', 'Branch', 'Case', 'Case Labels', 'Expression Brackets',
                              'After Operator', 'Declaration', 'Declaration Brackets', 'Variant Labels',
                              'Head', 'Then', 'Else', 'Do', 'Then Body', 'Body'])
DECLARATION_LEVELS = ('Global,Declarations,Type Body,Member Declarations,Declaration,Heading,Routine Heading,'
                      'Routine,No Body,Interface Part,Routine Type')
TYPE_LEVELS = ('Global,Declarations,Declaration Names,Declaration,Heading,Routine Heading,Routine Type,Property,'
               'Type Head,Type Body,Declaration Brackets,Class Of,Helper For')


def add_context_rules():
    lower = [('ra_Case', 3)]
    # Routine and variable directives: after the ";" of a heading or a declaration ("; virtual;",
    # "; external 'c' name 'x';", "; message WM_X;"), not a field or variable of that name.
    context(DECLARATION_LEVELS, 'name', NAME_DIRECTIVES, lower, prev=';', next='not : , = := ( . [ ^')
    context(DECLARATION_LEVELS, 'name', 'name index', lower, prev_type='str', next='not : , = := ( . [ ^')
    context(DECLARATION_LEVELS, 'name', 'name index', lower, prev='external public export',
            next='not : , = := ( . [ ^')
    context(DECLARATION_LEVELS + ',Type Head', 'name', 'name', lower, next_type='str')
    context('Type Head', 'name', 'helper external', lower, next='not : , = := ( . [ ^')
    context(TYPE_LEVELS + ',Member Declarations,Member Prefix', 'name', 'strict', lower, next='private protected')
    context('Declaration', 'name', 'absolute', lower, prev='not : ; ,', next='not : , = := ( . [ ^')
    context('Property', 'name', PROPERTY_SPECIFIERS, lower,
            prev='not property : read write stored implements . ,')

    # One space between a declaration's ";" and a directive after it on its line
    # ("destructor Destroy;override;", "procedure A;  virtual;").
    directives = ' '.join(sorted(set(DIRECTIVES.split()) | set(NAME_DIRECTIVES.split())))
    context(DECLARATION_LEVELS, 'other', ';', [('ra_Space_After', 1)], next=directives, same='sl_Next')

    # "+=", "-=", "*=" and "/=" are one operator each: an "=" right after a symbol that ends in
    # "+", "-", "*" or "/" ("--" is one symbol) stays where it is on its line, whatever the state
    # ("After Operator" leaves on it by itself).
    context(','.join(n for n in SECTIONS if n not in ('Asm', 'After Operator')), 'math', '=', [('ra_None', 0)],
            stop=True, prev='*+ *- *\\* */', same='sl_Previous')
    # "><" (the symmetric difference of two sets), "<>" and ">>" are one operator each, and a
    # compiler pairs a run of "<" and ">" from its left: a "<" or ">" right after a symbol that
    # ends in "<" or ">" on its line stays where it is, and so does one with such a symbol after it.
    for cond in (dict(prev='*< *>', same='sl_Previous'), dict(next='<* >*', same='sl_Next')):
        context(','.join(n for n in SECTIONS if n != 'Asm'), 'math', '<* >*', [('ra_None', 0)], stop=True, **cond)
    # "&end", "&Type": a reserved word used as a name is a name, as written.
    context('*', 'name', '*', [('ra_Case', 1)], stop=True, prev='&', same='sl_Previous')
    # Operators: one space on each side of a binary operator, none after a sign, "@" or the "^"
    # of a pointer type, none before the "^" that dereferences. "**", "+=", ">>" and the like
    # are two tokens and stay as written; so do "<" and ">" between two names in code (a generic
    # or a comparison).
    spaced = [('ra_Space_Before', 1), ('ra_Space_After', 1)]
    sides = dict(pos='lp_Not_First', same='sl_Both')
    # After the first half of a number only when no digit follows: closing "1e- 5" would make
    # "1e-5" one number.
    context(EXPRESSION_LEVELS, 'math', '+ -', [('ra_Space_After', 0)], prev=f'not ^ {EXPONENTS}',
            next='not = + -', same='sl_Next')
    digit_starts = ' '.join(f'{d} {d}*' for d in range(10))
    context(EXPRESSION_LEVELS, 'math', '+ -', [('ra_Space_After', 0)], prev=EXPONENTS,
            next=f'not = + - {digit_starts}', same='sl_Next')
    context(EXPRESSION_LEVELS, 'math', '+ - \\* /', spaced, prev=f'not {OPERAND_EXPECTED}',
            next='not \\* = / >', **sides)
    # A binary operator that starts or ends a line: one space on its other side.
    context(EXPRESSION_LEVELS, 'math', '+ - \\* /', [('ra_Space_After', 1)], prev=f'not {OPERAND_EXPECTED}',
            next='not \\* = / >', pos='lp_First', same='sl_Next')
    context(EXPRESSION_LEVELS, 'math', '+ - \\* /', [('ra_Space_Before', 1)], prev=f'not {OPERAND_EXPECTED}',
            pos='lp_Last', same='sl_Previous')
    for typ in ('ob', 'str', 'math', 'other'):
        context(EXPRESSION_LEVELS, 'math', '<', spaced, prev=f'not {OPERAND_EXPECTED} <', next_type=typ,
                next='not < > = ^ .', **sides)
    context(EXPRESSION_LEVELS, 'math', '<', spaced, prev_type='cb', next='not < > =', **sides)
    context(EXPRESSION_LEVELS, 'math', '>', spaced, prev=f'not {OPERAND_EXPECTED} >', **sides,
            next='not . ; ) ] , > = ( [ then do of else and or xor to downto end until')
    context(EXPRESSION_LEVELS, 'other', '@', [('ra_Space_After', 0)], same='sl_Next')
    context(EXPRESSION_LEVELS, 'math', '^', [('ra_Space_Before', 0)], prev=f'not {OPERAND_EXPECTED}',
            prev_type='name', same='sl_Previous')
    context(EXPRESSION_LEVELS, 'math', '^', [('ra_Space_Before', 0)], prev_type='cb', same='sl_Previous')
    context(EXPRESSION_LEVELS, 'math', '^', [('ra_Space_After', 0)], prev=f'{OPERAND_EXPECTED} ^',
            next_type='name', same='sl_Next')
    # ":" inside brackets in code: a format ("WriteLn(x:8:2)") or a segment ("Mem[$40:$84]").
    context('Expression Brackets', 'other', ':', [('ra_Space_Before', 0), ('ra_Space_After', 0)],
            same='sl_Both')
    # "absolute $40:$49" (segment and offset) against the ":" of a declaration.
    digits = ' '.join(f'{d} {d}*' for d in range(10))
    for cond in (dict(next='$'), dict(prev=digits)):
        context('Declaration', 'other', ':', [('ra_Space_Before', 0), ('ra_Space_After', 0)], same='sl_Both', stop=True,
                **cond)
    # Generic brackets in declarations: "TList<Integer>", "TDictionary<string, TObject>",
    # "generic TFoo<T> = class".
    context(TYPE_LEVELS, 'math', '<', [('ra_Space_Before', 0), ('ra_Space_After', 0)], prev_type='name',
            prev=f'not {OPERATOR_WORDS}', next_type='name', same='sl_Both')
    context(TYPE_LEVELS, 'math', '>', [('ra_Space_Before', 0)], prev_type='name', same='sl_Previous',
            next='= ; ) , > . ( [ ] : read write')
    context(TYPE_LEVELS, 'math', '>', [('ra_Space_Before', 0)], prev_type='math', prev='>',
            same='sl_Previous')


def add_fragment_rules():
    """Include-file fragments that start inside a type or const section ("AManifest = class
    sealed external 'android' name 'Manifest' (JLObject)" at the top of a file): a name followed by
    "=" at unit level starts a declaration one level in. And "const", "type" and "var" inside a
    class body indent their declarations, up to the next member of the class."""
    S = SECTIONS
    context('Global', 'name', '*', actions_of(h(None, None, 1, 0, ('section', 'Root'), ('enter', 'Declarations'),
                                                ('indb', 1), ('enter', 'Declaration Names'))),
            stop=True, next='=', pos='lp_First')
    context('Type Body', 'name', 'final', [('ra_Case', 3)] + actions_of(h(None, None, 1, 0, ('enter', 'Member Prefix'))),
            stop=True, next='var class')  # "final var", "final class var" as "class var"
    context('Type Body,Type Head', 'name', 'strict', actions_of(h(None, None, 1, 0, ('enter', 'Declaration Names'))),
            stop=True, next=': ,')  # a field named Strict
    body, members = S['Type Body'], section('Member Declarations')
    at = next(i for i, (t, v, _) in enumerate(body.entries) if t == 'name' and v == 'var')
    body.entries[at:at] = [('name', w, h(None, None, 1, 0, ('enter', 'Member Declarations'), ('inda', 1)))
                           for w in 'var const type threadvar resourcestring'.split()]
    S['Member Prefix'].entries[0:0] = [('name', w, redispatch(ops(('exit', 1)), body, 'name', w, drop_lb=True))
                                       for w in ('var', 'threadvar')] + [('name', 'class', STOP)]
    context('Member Declarations', 'name', 'final', [('ra_Case', 3)] +
            actions_of(h(None, None, 1, 0, ('exit', 1), ('enter', 'Member Prefix'))), stop=True, next='var class')
    members.add('nl', '*', NL)
    members.add('other', ';', h(0))
    for w in (VISIBILITY + ' strict class case end property var const type threadvar resourcestring '
              + ROUTINES + ' ' + RESET_IN_DECL + ' interface begin').split():
        members.add('name', w, redispatch(ops(('exit', 1)), body, 'name', w))
    members.words(DIRECTIVES, ops(('enter', 'Declaration')))  # "X: T; external name 'x';"
    members.add('name', '*', h(None, None, 1, 0, ('enter', 'Declaration Names')))
    members.add('other', ['_', '&'], h(None, None, 1, 0, ('enter', 'Declaration Names')))
    members.add('ob', '[', h(None, 0, 1, 0, ('enter', 'Declaration Brackets')))
    members.finish()


def context_rules(name: str):
    """The rules that open a section: the capitalisation of names, then CONTEXT."""
    return [('name', '*', 'ra_Case', 0, {}, None, False)] + CONTEXT.get(name, [])


# --- writing the rule file ----------------------------------------------------------------------
ALIGNMENT = {'align': 'ra_Align_After', 'alignend': 'ra_Align_End_Before'}
STACK_COPIES = {'save': 'ra_Save_Sections', 'restore': 'ra_Restore_Sections', 'drop': 'ra_Drop_Sections'}
ACTIONS = {'enter': 'ra_Enter_Subsection', 'change': 'ra_Change_Subsection',
           'section': 'ra_Change_Section', 'exit': 'ra_Exit_Subsection',
           'indb': 'ra_Change_Indent_Before', 'inda': 'ra_Change_Indent_After'}


# The actions that put an indent before the token: with "Before Comments" the comments on lines of
# their own that lead up to the token take its indent ("end" and what follows a section).
CONDITIONS = ['Previous Type', 'Previous Value', 'Next Type', 'Next Value', 'Line Position', 'Same Line']
AGAIN_ACTIONS = {'ra_Enter_Subsection', 'ra_Change_Subsection', 'ra_Change_Section', 'ra_Exit_Subsection'}
BEFORE_COMMENTS = {'ra_Change_Indent_Before', 'ra_Change_Section', 'ra_Change_Subsection', 'ra_Exit_Subsection'}


def actions_of(hd: H):
    """The rule actions of a handler, in the order that keeps spaces and markers apart."""
    acts = []
    if hd.sb is not None:
        acts.append(('ra_Space_Before', hd.sb, None))
    if hd.sa is not None:
        acts.append(('ra_Space_After', hd.sa, None))
    if hd.lb:
        acts.append(('ra_Break_Before' if hd.keep_comment else 'ra_Line_Before', hd.lb, None))
    if hd.la:
        acts.append(('ra_Line_After', hd.la, None))
    o = list(hd.ops)
    merged = []
    for op in o:  # neighbouring exits add up
        if merged and op == merged[-1] and op[0] == 'section':
            continue
        if merged and op[0] == 'exit' and merged[-1][0] == 'exit':
            merged[-1] = ('exit', merged[-1][1] + op[1])
        else:
            merged.append(op)
    if sum(1 for op in merged if op[0] == 'inda') > 1:
        raise ValueError(f'two indent markers behind one token: {hd}')
    for op in merged:
        if op[0] in STACK_COPIES:
            acts.append((STACK_COPIES[op[0]], 0, None))
            continue
        if op[0] in ALIGNMENT:
            acts.append((ALIGNMENT[op[0]], 0, None))
            continue
        kind, arg = op
        if kind in ('indb', 'inda') and arg == 0:
            continue
        if kind in ('enter', 'change', 'section'):
            if arg not in SECTIONS:
                raise KeyError(arg)
            acts.append((ACTIONS[kind], 0, arg))
        else:
            acts.append((ACTIONS[kind], arg, None))
    if not acts:
        acts.append(('ra_None', 0, None))
    if hd.again and acts[-1][0] not in AGAIN_ACTIONS:
        raise ValueError(f'a dispatch again needs a section action last: {hd}')
    return acts


# The words written in lower case wherever they stand: reserved words, and directives that are
# hardly ever names. The directives that are also common names (NAME_DIRECTIVES) are cased by the
# rules that know where they are directives; every other name stays as written.
CAPITALISATION = """
and array as asm begin bitpacked case class const constref constructor destructor dispinterface
div do downto else end except exports file finalization finally for function generic goto if
implementation in inherited initialization inline interface is label library mod nil not object
of on operator or otherwise out packed procedure program property raise record repeat
resourcestring set shl shr specialize string then threadvar to try type unit until uses var while
with xor objcclass objcprotocol objccategory cppclass
abstract assembler automated cdecl compilerproc cppdecl cvar deprecated
experimental noreturn nostackframe overload override pascal private protected public
published reintroduce safecall sealed softfloat stdcall unimplemented varargs virtual winapi
"""


def capitalisation_words():
    return CAPITALISATION.split()


COMMENTS = """\
Talvex Beautifier's default style, for the layout most Object Pascal code uses: two spaces per
level; begin and end on lines of their own, in line with the statement that owns them; one
statement per line, and else on a line of its own after end (as in most of Free Pascal's sources);
the bodies of if, for, while, with, case, try, repeat, routines, classes and records indented,
nested routines inside their routine; a line that goes on with a statement or declaration one
unit deeper; var, const and type sections and uses lists indented; a space after commas and
around :=, =, <>, <=, >= and the word operators, none inside brackets; at most two blank lines in
a row; comments on lines of their own take the indent of what follows them (an end); each branch
of {$ifdef} ... {$else} ... {$endif} starts from the same nesting, and the last one goes on; reserved
words and directives in lower case (Capitalisation; directives that are also names, such as name,
index, read and write, only where they stand as directives), every other name as written; one space
around binary operators, none after a sign, "@" or "^" ("x := -1", "p^ := @q"); no spaces inside
generic brackets in declarations ("TList<Integer>") nor around ":" in "WriteLn(x:8:2)".
Each section is one state of a small parser: Root is the unit level, the others are entered at
the token that opens a construct and left at the token that ends it. The sections named Context
hold the rules that look at the neighbours; each state takes them in ahead of its own rules
(Include Section), and a Context section that holds a longer list takes in the shorter one.
The sections named Tail hold the rules that several states end with; each of those states takes
them in after its own rules (Then Section), and a Tail section takes in a shorter common end.
This file is generated by rules/default/make-style.py: change the style there and run it again.
Left as written: "<" and ">" between two names in code (a comparison or a generic), "**", "+="
and ">>" (two tokens each), and continuation lines of multi-line comments. A routine heading
followed at once by another heading is taken for one without a body (a fragment of interface
headings), and so is one followed by constants or types and then a heading: a nested routine
counts as nested only after a var section of its routine."""


def shared_context(names):
    """The context rules of the sections, shared: the sections whose context lists start alike
    include one section ("Include Section") that holds what they have in common, and a section
    that holds a longer common start includes the one that holds the shorter. Answers the shared
    sections as [(name, rules, included)] and, for each section, (the section it includes, the
    context rules it holds itself)."""
    lists = {n: [(typ, v, act, parm, tuple(cond.items()), target, stop)
                 for typ, v, act, parm, cond, target, stop in context_rules(n)] for n in names}
    shared, own = [], {}

    def split(group, start, included):
        ls = [lists[n] for n in group]
        end = start
        while all(len(l) > end for l in ls) and len({l[end] for l in ls}) == 1:
            end += 1
        if len(group) == 1:
            own[group[0]] = (included, ls[0][start:])
            return
        name = context_name(group, len(shared))
        shared.append((name, ls[0][start:end], included))
        rest = {}
        for n in group:
            if len(lists[n]) == end:
                own[n] = (name, [])
            else:
                rest.setdefault(lists[n][end], []).append(n)
        for sub in rest.values():
            split(sub, end, name)

    split(list(names), 0, None)
    held = {name: (rules, included) for name, rules, included in shared}
    for n in names:  # what each section takes in and holds is its context list, in order
        included, rules = own[n]
        while included is not None:
            rules = held[included][0] + rules
            included = held[included][1]
        if rules != lists[n]:
            raise ValueError(f'{n}: the shared context rules are not its own')
    return shared, own


def context_name(group, number):
    """"Context" for the start every section shares, else after the first section that uses it."""
    return 'Context' if number == 0 else f'Context of {group[0]} and {len(group) - 1} more'



def shared_tails(lists):
    """The states' own rules, their ends shared: the states whose lists end alike take in after
    their own rules ("Then Section") a section that holds what they have in common, and a section
    that holds a longer common end takes in the one that holds the shorter after its own. Answers
    the shared sections as [(name, rules, then)] and, for each state, (the section it takes in
    after its own rules, the rules it holds itself)."""
    backwards = {n: rules[::-1] for n, rules in lists.items()}
    shared, own = [], {}

    def split(group, start, then):
        ls = [backwards[n] for n in group]
        end = start
        while all(len(l) > end for l in ls) and len({l[end] for l in ls}) == 1:
            end += 1
        if len(group) == 1:
            own[group[0]] = (then, ls[0][start:][::-1])
            return
        name = then
        if end > start:
            name = 'Tail' if not shared and len(group) == len(lists) else f'Tail of {group[0]} and {len(group) - 1} more'
            shared.append((name, ls[0][start:end][::-1], then))
        rest = {}
        for n in group:
            if len(backwards[n]) == end:
                own[n] = (name, [])
            else:
                rest.setdefault(backwards[n][end], []).append(n)
        for sub in rest.values():
            split(sub, end, name)

    split(list(lists), 0, None)
    return shared, own


def expand(name, includes, thens, lists, way=()):
    """A section's rules as a run takes them: those of the section it includes, its own, those of
    the section it takes in after them, each expanded so in turn."""
    way = way + (name,)
    rules = []
    if includes.get(name) is not None:
        rules += expand(includes[name], includes, thens, lists, way)
    rules += lists[name]
    if thens.get(name) is not None:
        rules += expand(thens[name], includes, thens, lists, way)
    return rules


def write_tvx(path: str):
    names = list(SECTIONS)
    names.remove('Global')
    names.insert(0, 'Global')
    shared, own = shared_context(names)

    def context_of(rules):
        return [(TYPE_IDS[typ], value, act, parm, stop, target, False,
                 tuple((CONTEXT_CONDITIONS[k], TYPE_IDS[v] if k.endswith('type') else v) for k, v in cond))
                for typ, value, act, parm, cond, target, stop in rules]

    blocks = [(n, own[n][0], context_of(own[n][1]), SECTIONS[n].entries) for n in names]
    blocks += [(name, included, context_of(rules), []) for name, rules, included in shared]
    lists = {}
    for n, included, rules, entries in blocks:
        for typ, value, hd in entries:
            acts = actions_of(hd)
            if typ == 'nl':  # runs of blank lines shrink to MAX_BLANK_LINES
                acts.insert(0, ('ra_Max_Blank_Lines', MAX_BLANK_LINES, None))
            for j, (act, parm, target) in enumerate(acts):
                last = j == len(acts) - 1
                rules.append((TYPE_IDS[typ], value, act, parm, last and not hd.go_on, target,
                              last and hd.again, hd.cond))
        lists[n] = rules
    includes = {n: included for n, included, _, _ in blocks}
    whole = {n: expand(n, includes, {}, lists) for n in names}  # each state's list as it stands
    tails, ends = shared_tails({n: lists[n] for n in names})
    for n in names:
        lists[n] = ends[n][1]
    blocks = [(n, included, ends[n][0] if n in ends else None, lists[n]) for n, included, _, _ in blocks]
    blocks += [(name, None, then, rules) for name, rules, then in tails]
    lists.update({name: rules for name, rules, _ in tails})
    thens = {n: then for n, _, then, _ in blocks}
    for n in names:  # what each state takes in before and after its own rules is its list, in order
        if expand(n, includes, thens, lists) != whole[n]:
            raise ValueError(f'{n}: the shared tails change its rules')
    index = {n: i for i, (n, _, _, _) in enumerate(blocks)}
    out = ['File Beautifier File', '  ObjectArray Rule Blocks', f'    Max = {len(index) - 1}']
    total = 0
    for i, (n, included, then, rules) in enumerate(blocks):
        total += len(rules)
        out += [f'    Object Item( {i} )', f'      Name = {n}', f'      Unit Indent = {2 if i == 0 else 0}']
        if included is not None:
            out.append(f'      Include Section = Item( {index[included]} )')
        if then is not None:
            out.append(f'      Then Section = Item( {index[then]} )')
        out += ['      ObjectArray Rules', f'        Max = {len(rules) - 1}']
        for j, (typ, value, act, parm, stop, target, again, cond) in enumerate(rules):
            out += [f'        Object Item( {j} )', f'          Rule Type = {typ}',
                    f'          Rule Value = {value}', f'          Rule Action = {act}',
                    f'          Rule Action Parm = {parm}',
                    f'          Stop if successful = {"TRUE" if stop else "FALSE"}']
            if target is not None:
                out.append(f'          Rule Block = Item( {index[target]} )')
            for key in CONDITIONS:
                out += [f'          {k} = {v}' for k, v in cond if k == key]
            if again:
                out.append('          Dispatch Again = TRUE')
            if act in BEFORE_COMMENTS:
                out.append('          Before Comments = TRUE')
            out.append('        End Object')
        out += ['      End ObjectArray', '    End Object']
    out += ['  End ObjectArray', '  Memo Capitalisation']
    out += [f'    // {w}' for w in capitalisation_words()]
    out += ['  End Memo', '  Memo Comments']
    out += [f'    // {line}' for line in COMMENTS.splitlines()]
    out += ['  End Memo', '  Rule Language = 2', 'End File']
    with open(path, 'w', newline='') as f:
        f.write('\r\n'.join(out) + '\r\n')
    return len(index), total


def check_values():
    for sec in SECTIONS.values():
        for typ, value, _ in sec.entries:
            if '//' in value or value != value.strip():
                raise ValueError(f'{sec.name}: value {value!r} cannot be stored')
            if typ == 'math' and value == '*':
                pass  # catch-all


if __name__ == '__main__':
    build()
    add_fragment_rules()
    add_context_rules()
    check_values()
    here = os.path.dirname(os.path.abspath(__file__))
    sections, rules = write_tvx(os.environ.get('TALVEX_STYLE_OUT') or os.path.join(here, 'TalvexBeautifier.tvx'))
    print(f'{sections} sections, {rules} rules')
