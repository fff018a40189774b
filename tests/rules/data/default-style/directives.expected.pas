type
  TFoo = class
  strict private
    Strict: Boolean;
    procedure X; dynamic; final;
  public
    final class var
      a: Integer;
  end;
const
  C: TRec = (Dynamic: False; Final: 1);
