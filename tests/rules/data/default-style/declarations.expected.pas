unit Shapes;

{$mode objfpc}{$H+}

interface

uses
  sysutils, Classes;

type
  TShapeKind = (skCircle, skSquare);
  TShape = class(TObject)
  private
    FKind: TShapeKind;
    FLeft,
    FTop: Integer;
  strict protected
    procedure Changed; virtual;
  public
    constructor Create(AKind: TShapeKind);
    destructor Destroy; override;
    class function Count: Integer; static;
    function Area: Double; virtual; abstract;
    property Kind: TShapeKind read FKind;
    property Left: Integer read FLeft write FLeft default 0;
  end;
  EShape = class(Exception);
  TShapeClass = class of TShape;
  TNotify = procedure(Sender: TObject; Value: Integer) of object;
  TPoint3 = packed record
    X, Y, Z: Double;
    case Tagged: Boolean of
      True: (Tag: Integer);
      False: (Name: String[15]; Size: Byte);
  end;

const
  Kinds: array[TShapeKind] of String = ('circle', 'square');
  Unit_Size = 16;

var
  Shapes: TList;

function NewShape(AKind: TShapeKind;
  ALeft, ATop: Integer): TShape;

implementation

function NewShape(AKind: TShapeKind;
  ALeft, ATop: Integer): TShape;
begin
  Result := TShape.Create(AKind);
  Result.Left := ALeft;
end;

end.
