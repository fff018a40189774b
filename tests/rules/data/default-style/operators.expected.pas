unit Operators;

interface

type
  TPairs = specialize TFPGMap<string, TObject>;
  generic TBox<T> = class
    Value: T;
  end;
  TDict = TDictionary<string, TObject>;
  TWindow = class
    Name: string;
    Index: Integer;
    procedure WMPaint(var Msg); message WM_PAINT;
    procedure Update; virtual; abstract;
    property Items[Index: Integer]: Integer read GetItem write SetItem; default;
    property Count: Integer index 3 read FCount write FCount default 0;
  end;

const
  Wide = SizeOf(Pointer) > 4;
  Table: array[0..N - 1] of Integer = (1, -2);

procedure Beep; external 'sound' name 'beep';
procedure Register;

implementation

procedure Register;
var
  P: ^Integer;
  Screen: Word absolute $40:$49;
begin
  y := a - b;
  x := -1;
  Foo(-a, +b);
  y := a * b / c - (d + e) * -f;
  Q := @P;
  P^ := 1;
  z := p^ + 1;
  x := 1e-5 + 2.5E-3;
  if a < (b) then
    Name := Mem[$40:$84];
  if c > d then
    Index := 0;
  WriteLn(x:8:2);
  Self.Name := Default(Integer);
  Write(Result);
  i += 1;
  case i of
    -1: s := 'a' + 'b';
  end;
  while (x > 0) and (y < -1) do
    Dec(x);
  BEGIN_X := I shl -1;
end;

end.
